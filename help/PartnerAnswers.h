#pragma once

// The fixed answers of the partner application and the rules its pages and picker sheets share.

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace yumbora {

enum class PresentSheetType { none, companyName, comapnyAddress };

enum class DeliverProvideType { none, collectionAndDelivery, delivery, collection };

namespace partner {

inline constexpr std::string_view kNoCompanyType = "Select company type";
inline constexpr std::array<std::string_view, 5> kCompanyTypes = {"Limited Company", "Limited Liability Partnership",
                                                                  "Sole Trader", "Not registered company", "Other"};
inline constexpr std::string_view kAddressesFound = "13 Addresses Found";
// The one address the address sheet offers until addresses are looked up.
inline constexpr std::string_view kSampleAddress = "12 Mill Lane, Yumbridge, YB1 4LT";

inline constexpr int kLastPage = 5;
inline constexpr double kProgressValue = 10;

inline constexpr int kMaximumCuisines = 5;
inline constexpr int kCuisineTiles = 20;

inline constexpr int kFewestLocations = 1;
inline constexpr int kMostCountedLocations = 5;
// The form's count for "More than 5 locations"; 0 is no answer yet.
inline constexpr int kMoreThanFiveLocations = 6;
inline constexpr std::string_view kMoreThanFiveLocationsText = "More than 5 locations";

// The header title of a page of the form.
std::string formTitle(int page);

// The pending choice a company type sheet opens with: the form's type when it is one of the offered types.
std::string openingCompanyType(const std::string& formValue);
// The pending address an address sheet opens with: the form's address when it is the offered one, else none.
std::string openingAddress(const std::string& formValue);

// The set after a tap on `tile`: a chosen tile is let go; another is chosen while fewer than five are.
std::set<int> toggledCuisine(std::set<int> chosen, int tile);
// What the cuisine box shows: the chosen tiles' numbers, or the prompt while none is chosen.
std::string cuisinesText(const std::set<int>& chosen);

// What the number-of-locations box shows for the form's value.
std::string locationsText(int value);
// The count and the "More than 5" tick a locations sheet opens with for the form's value.
struct LocationsChoice {
  int count = kFewestLocations;
  bool moreThanFive = false;
};
LocationsChoice openingLocations(int formValue);
// What a locations sheet's Confirm writes.
int confirmedLocations(const LocationsChoice& choice);

// The row text and the value Confirm writes for an answer; empty for none.
std::string deliverProvideText(DeliverProvideType type);
// The answer whose text the form holds; none for any other text.
DeliverProvideType deliverProvideType(const std::string& formValue);

}  // namespace partner
}  // namespace yumbora
