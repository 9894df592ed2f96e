/*
 * Turns the form's stored answers into the text its boxes show and into the choices its picker
 * sheets open with, and turns confirmed choices back into stored answers. The functions keep no
 * state; each result depends only on the arguments and the header's constants.
 */
#include "help/PartnerAnswers.h"

#include <algorithm>

namespace yumbora::partner {

std::string formTitle(int page) {
  switch (page) {
    case 0:
      return "Your Business Details";
    case 1:
      return "Business Type";
    default:
      return "";
  }
}

std::string openingCompanyType(const std::string& formValue) {
  const bool offered = std::find(kCompanyTypes.begin(), kCompanyTypes.end(), formValue) != kCompanyTypes.end();
  return offered ? formValue : std::string(kCompanyTypes.front());
}

std::string openingAddress(const std::string& formValue) {
  return formValue == kSampleAddress ? formValue : std::string();
}

std::set<int> toggledCuisine(std::set<int> chosen, int tile) {
  if (tile < 0 || tile >= kCuisineTiles) return chosen;
  // Erasing comes first, so a chosen tile can be let go even when the set is full. With
  // {0,1,2,3,4}, tile 2 gives {0,1,3,4}, while tile 7 changes nothing.
  if (chosen.erase(tile) == 0 && static_cast<int>(chosen.size()) < kMaximumCuisines) chosen.insert(tile);
  return chosen;
}

std::string cuisinesText(const std::set<int>& chosen) {
  if (chosen.empty()) return "Select cuisines";
  std::string text;
  for (int tile : chosen) {
    if (!text.empty()) text += ", ";
    text += std::to_string(tile);
  }
  return text;
}

std::string locationsText(int value) {
  if (value == kMoreThanFiveLocations) return std::string(kMoreThanFiveLocationsText);
  if (value == 0) return "Select number of locations";
  return std::to_string(value);
}

// A stored 3 opens as {3, false} and 6 as {1, true}, which confirmedLocations turns back into 3
// and 6. 0 or 9 opens as {1, false}.
LocationsChoice openingLocations(int formValue) {
  if (formValue == kMoreThanFiveLocations) return {kFewestLocations, true};
  if (formValue >= kFewestLocations && formValue <= kMostCountedLocations) return {formValue, false};
  return {};
}

int confirmedLocations(const LocationsChoice& choice) {
  return choice.moreThanFive ? kMoreThanFiveLocations : choice.count;
}

std::string deliverProvideText(DeliverProvideType type) {
  switch (type) {
    case DeliverProvideType::collectionAndDelivery:
      return "We provide delivery & collection";
    case DeliverProvideType::delivery:
      return "We provide delivery only";
    case DeliverProvideType::collection:
      return "We provide collection only";
    case DeliverProvideType::none:
      break;
  }
  return "";
}

DeliverProvideType deliverProvideType(const std::string& formValue) {
  // The displayed wording is also the stored value, so rewording deliverProvideText makes answers
  // stored earlier read as none.
  for (auto type :
       {DeliverProvideType::collectionAndDelivery, DeliverProvideType::delivery, DeliverProvideType::collection})
    if (deliverProvideText(type) == formValue) return type;
  return DeliverProvideType::none;
}

}  // namespace yumbora::partner
