// From a geocoded fix to the app's addresses: the address chosen, the located address stored, the failures;
// the address form's reverse-geocoded texts; the whole flow through the stand-in's geocoding.
#include "addresses/LocationHelpers.h"

#include "addresses/AddressRequests.h"
#include "tests/addresses/AddressFixture.h"

namespace yumbora {
namespace location_helpers_test {

using address_testing::AddressTest;
using platform::location::LocationError;
using platform::location::Placemark;

// Sets no street, so a street found in a stored address must have come from the postcode lookup.
// An absent postal code and an empty one are different inputs, and the tests use both.
Placemark placemarkWith(std::optional<std::string> postalCode, std::optional<std::string> locality = "Yumbridge") {
  Placemark placemark;
  placemark.postalCode = std::move(postalCode);
  placemark.locality = std::move(locality);
  return placemark;
}

// `ran` is kept apart from `success`, so that a completion reporting failure can be told from one
// that never came.
struct LookUp {
  bool ran = false;
  bool success = false;
  std::string message;
};

struct LocationHelpersTest : AddressTest {
  // The position is the same whatever the postcode, so the stored coordinates can be checked
  // against fixed texts. The completion writes into a local, which is why the wait has to finish
  // before the result is returned.
  LookUp lookUp(const Placemarks& placemarks, const GeocodeError& error = std::nullopt) {
    LookUp result;
    lookUpPlacemarkPostcode(placemarks, error, address_testing::kMarketStreet, [&](bool success, std::string message) {
      result.ran = true;
      result.success = success;
      result.message = std::move(message);
    });
    EXPECT_TRUE(waitUntil([&] { return result.ran; }));
    return result;
  }
};

// One case of the table further down. When selectedId is -1 the test returns before it reads
// selectedZipcode.
struct ChoiceRow {
  const char* name;
  bool signedIn;
  bool chosenBefore;
  const char* postalCode;
  bool success;
  std::int64_t selectedId;  // -1: nothing stored
  const char* selectedZipcode;
  const char* currentAddress;  // the located address's street
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the fixture's.
class AddressChoice : public LocationHelpersTest, public ::testing::WithParamInterface<ChoiceRow> {};

TEST_P(AddressChoice, StoresTheLocatedAddressAndChoosesADeliveryAddressOnlyWhenNoneIsChosen) {
  const ChoiceRow& row = GetParam();
  if (row.signedIn) signIn();
  if (row.chosenBefore) storeSelected(77, "YB6 8LM");
  auto result = lookUp(std::vector<Placemark>{placemarkWith(row.postalCode)});
  // Success here means that a delivery address was chosen, not that the postcode was found. With
  // address 77 already stored, the lookup finds Market Street and the result is still false.
  EXPECT_EQ(result.success, row.success);
  auto current = storedCurrent();
  ASSERT_TRUE(current) << "the located address is always written";
  EXPECT_EQ(current->zipcode, row.postalCode) << "as the geocoder gave it";
  // The placemark has no street, so "Market Street" is the lookup's answer. For the unknown ZZ9
  // 9ZZ there is none, and the placemark's town, "Yumbridge", stands in for it.
  EXPECT_EQ(current->address, row.currentAddress);
  EXPECT_EQ(current->latitude, "53.8009");
  EXPECT_EQ(current->longitude, "-1.5492");
  auto selected = storedSelected();
  if (row.selectedId < 0) {
    EXPECT_FALSE(selected);
    return;
  }
  ASSERT_TRUE(selected);
  EXPECT_EQ(selected->id, row.selectedId);
  EXPECT_EQ(selected->zipcode, row.selectedZipcode);
}

// "yb12ab" matches saved address 1 despite case and spacing, so the selection takes the saved
// spelling "YB1 2AB" while the located address keeps the geocoder's. YB3 5EF is found but not
// saved, and the selection becomes a new address with id 0. The last argument names the tests, and
// GoogleTest requires such names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, AddressChoice,
    ::testing::Values(
        ChoiceRow{"signedOutNothingChosen", false, false, "YB1 2AB", true, 0, "YB1 2AB", "Market Street"},
        ChoiceRow{"signedOutAlreadyChosen", false, true, "YB1 2AB", false, 77, "YB6 8LM", "Market Street"},
        ChoiceRow{"signedInSamePostcodeSaved", true, false, "yb12ab", true, 1, "YB1 2AB", "Market Street"},
        ChoiceRow{"signedInNoSavedMatch", true, false, "YB3 5EF", true, 0, "YB3 5EF", "Abbey Road"},
        ChoiceRow{"signedInAlreadyChosen", true, true, "YB1 2AB", false, 77, "YB6 8LM", "Market Street"},
        ChoiceRow{"unknownPostcode", false, false, "ZZ9 9ZZ", false, -1, "", "Yumbridge"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocationHelpersTest, AFailedLookupReportsTheServicesMessage) {
  auto result = lookUp(std::vector<Placemark>{placemarkWith("ZZ9 9ZZ")});
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.message, "We could not find that postcode.");
}

TEST_F(LocationHelpersTest, WithoutAPostalCodeNothingIsStoredAndTheGeocodersErrorIsReported) {
  struct Row {
    const char* name;
    Placemarks placemarks;
    GeocodeError error;
    std::string message;
  };
  // A missing list passes on the geocoder's own message; the other rows have no error and get the
  // general one. In the last row the first placemark has a usable postcode, but the last placemark
  // is the one consulted and it has none.
  const Row rows[] = {
      {"no list", std::nullopt, LocationError{LocationError::Code::network, "offline"}, "offline"},
      {"empty list", std::vector<Placemark>{}, std::nullopt, kUnknownGeocodeError},
      {"no postal code", std::vector<Placemark>{placemarkWith(std::nullopt)}, std::nullopt, kUnknownGeocodeError},
      {"empty postal code", std::vector<Placemark>{placemarkWith("")}, std::nullopt, kUnknownGeocodeError},
      {"last without one", std::vector<Placemark>{placemarkWith("YB1 2AB"), placemarkWith(std::nullopt)}, std::nullopt,
       kUnknownGeocodeError},
  };
  for (const auto& row : rows) {
    auto result = lookUp(row.placemarks, row.error);
    EXPECT_FALSE(result.success) << row.name;
    EXPECT_EQ(result.message, row.message) << row.name;
    EXPECT_FALSE(storedCurrent()) << row.name;
    EXPECT_FALSE(storedSelected()) << row.name;
  }
}

TEST_F(LocationHelpersTest, TheLastOfSeveralPlacemarksIsLookedUp) {
  // The first postcode is unknown to the service, so success is possible only through the second.
  auto result = lookUp(std::vector<Placemark>{placemarkWith("ZZ9 9ZZ"), placemarkWith("YB7 4QT")});
  EXPECT_TRUE(result.success);
  EXPECT_EQ(storedCurrent()->address, "Kirkgate Lane");
}

// Here the first placemark counts, while the postcode lookup above uses the last. The second
// placemark passed with each row must leave no trace in the texts.
TEST_F(LocationHelpersTest, TheFormsTextsComeFromTheFirstPlacemark) {
  struct Row {
    Placemark placemark;
    std::string house, address, postcode;
  };
  Placemark full;
  full.subThoroughfare = "12";
  full.thoroughfare = "Market Street";
  full.locality = "Yumbridge";
  full.country = "United Kingdom";
  full.postalCode = "YB1 2AB";
  Placemark townOnly;
  townOnly.locality = "Yumbridge";
  townOnly.country = "United Kingdom";
  Placemark streetOnly;
  streetOnly.thoroughfare = "Market Street";
  // The separators are part of the expected texts: the postcode ends in a space, and a street
  // without a town or country keeps its trailing comma. Absent parts give empty strings.
  const Row rows[] = {
      {full, "12", "Market Street, Yumbridge, United Kingdom", "YB1 2AB "},
      {townOnly, "", "Yumbridge, United Kingdom", ""},
      {streetOnly, "", "Market Street, ", ""},
      {Placemark{}, "", "", ""},
  };
  for (const auto& row : rows) {
    // Compared without waiting, so the completion has to run before reverseGeocodeAddress()
    // returns.
    std::vector<std::string> got;
    reverseGeocodeAddress(std::vector<Placemark>{row.placemark, placemarkWith("ZZ9 9ZZ")}, std::nullopt,
                          [&](std::string h, std::string a, std::string p) {
                            got = {h, a, p};
                          });
    EXPECT_EQ(got, (std::vector<std::string>{row.house, row.address, row.postcode}));
  }
  bool ran = false;
  reverseGeocodeAddress(std::vector<Placemark>{}, std::nullopt, [&](auto, auto, auto) { ran = true; });
  EXPECT_FALSE(ran) << "no placemarks: no completion";
}

TEST(AddressFormLine, JoinsOnlyTheTextsThatSaySomething) {
  struct Row {
    std::string house, address, postcode, line;
  };
  // Takes texts in the form the reverse geocoding leaves them and removes their loose ends:
  // "Market Street, " becomes "Market Street". A part made up of just commas and spaces is
  // dropped, so no doubled separator appears.
  const Row rows[] = {
      {"12", "Market Street, Yumbridge, United Kingdom", "YB1 2AB ",
       "12, Market Street, Yumbridge, United Kingdom, YB1 2AB"},
      {"", "Market Street, Yumbridge, United Kingdom", "YB1 2AB ", "Market Street, Yumbridge, United Kingdom, YB1 2AB"},
      {"", "Market Street, ", "", "Market Street"},
      {"  ", ", ", " ", ""},
      {"", "", "YB1 2AB ", "YB1 2AB"},
  };
  for (const auto& row : rows) EXPECT_EQ(addressFormLine(row.house, row.address, row.postcode), row.line) << row.line;
}

// Runs signed out with nothing stored, so the located postcode becomes the delivery address. Both
// steps go to the service: the position is turned into a postcode, then the postcode is looked up.
TEST_F(LocationHelpersTest, APositionIsGeocodedByTheServiceAndLookedUp) {
  LookUp result;
  geocodeAndLookUp(address_testing::kMarketStreet, [&](bool success, std::string message) {
    result = {true, success, std::move(message)};
  });
  ASSERT_TRUE(waitUntil([&] { return result.ran; }));
  EXPECT_TRUE(result.success);
  EXPECT_EQ(storedSelected()->zipcode, "YB1 2AB");
  EXPECT_EQ(currentAddressLine(), "Market Street, YB1 2AB");

  // This position already fails at the geocoding step, and the completion gets a message about the
  // place instead of the postcode.
  LookUp far;
  geocodeAndLookUp(address_testing::kOpenMoor, [&](bool success, std::string message) {
    far = {true, success, std::move(message)};
  });
  ASSERT_TRUE(waitUntil([&] { return far.ran; }));
  EXPECT_FALSE(far.success);
  EXPECT_EQ(far.message, "No place was found for this location.");
}

TEST_F(LocationHelpersTest, PostcodesAndPositionsAreWrittenInTheAppsForms) {
  EXPECT_EQ(postcodeComparisonForm("SW1A 1AA"), "sw1a1aa");
  EXPECT_EQ(postcodeComparisonForm("sw1a\t1aa"), "sw1a\t1aa") << "only spaces go";
  EXPECT_EQ(shortestDecimalText(51.5074), "51.5074");
  EXPECT_EQ(shortestDecimalText(-0.1278), "-0.1278");
  // A whole number keeps one decimal place, which is the form the address form saves for a
  // position that was cleared.
  EXPECT_EQ(shortestDecimalText(0), "0.0");
  EXPECT_EQ(coordinateNumber("53.8"), 53.8);
  // Text that is not a number gives 0, so a caller cannot tell it from a real coordinate of zero.
  EXPECT_EQ(coordinateNumber("north"), 0);
  // Spaces are removed for the path but the case is kept, unlike in the comparison form above.
  EXPECT_EQ(postcodeLookupURL("SW1A 1AA"), AppConstants::publicApiBase() + "postcodes/find/SW1A1AA");
  // The slash is escaped, because left as it is it would split the postcode into two path
  // segments.
  EXPECT_EQ(postcodeLookupURL("A/B"), AppConstants::publicApiBase() + "postcodes/find/A%2FB");
}

}  // namespace location_helpers_test
}  // namespace yumbora
