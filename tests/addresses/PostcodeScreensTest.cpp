// The postcode screens: the first-run location prompt, the postcode search and the change-postcode screen.
#include "addresses/AddressScreenParts.h"
#include "addresses/ChangePostcodeView.h"
#include "addresses/PostcodeView.h"
#include "addresses/SearchPostcodeView.h"
#include "tests/addresses/AddressFixture.h"

namespace yumbora {
namespace postcode_screens_test {

using address_testing::AddressTest;
using platform::location::LocationDevice;
using platform::ui::AnyView;

// Taps through the postcode screens and checks what each way leaves behind: the page on top of the
// coordinator's path, the stored selected address and the isLocationManage flag. pushed() looks at
// the top page alone and is false for an empty path, so waitUntil() can poll it while a lookup is
// under way. The flag differs by route: the first-run screen sets it for manual entry and for a
// located diner, the search sets it for a typed postcode but not for the current location.
struct PostcodeScreens : AddressTest {
  bool pushed(PageCase kind) const {
    const auto& path = coordinator->path.get();
    return !path.empty() && path.back().kind() == kind;
  }
  static bool locationManaged() {
    return platform::foundation::UserDefaults::standard().flag(StoredKey::isLocationManage);
  }
};

TEST_F(PostcodeScreens, EnteringTheLocationManuallyOpensThePostcodeSearchAndSetsTheFlag) {
  show(AnyView(PostcodeView{}));
  ASSERT_TRUE(host->tapIdentifier("postcode.manual"));
  EXPECT_TRUE(pushed(PageCase::searchpostcode));
  EXPECT_TRUE(locationManaged()) << "set before any postcode is chosen";
}

TEST_F(PostcodeScreens, TheCurrentLocationOpensTheShellWithTheLocatedAddress) {
  deviceAt(address_testing::kMarketStreet);
  show(AnyView(PostcodeView{}));
  ASSERT_TRUE(host->tapIdentifier("postcode.currentLocation"));
  // Checked before the wait, because the loader has to be up as soon as the tap returns and is
  // gone once the shell is pushed.
  EXPECT_TRUE(shows("address.loading"));
  ASSERT_TRUE(waitUntil([&] { return pushed(PageCase::MainView); }));
  EXPECT_FALSE(shows("address.loading"));
  EXPECT_TRUE(locationManaged());
  EXPECT_EQ(coordinator->path.get().back().as<page::MainView>()->oject, "");
  ASSERT_TRUE(storedSelected());
  EXPECT_EQ(storedSelected()->zipcode, "YB1 2AB");
}

TEST_F(PostcodeScreens, APositionWithoutAPostcodeStillOpensTheShell) {
  // This position yields no postcode. The shell opens and the flag is set, yet no selected address
  // is stored, so code behind the shell has to cope with none.
  deviceAt(address_testing::kOpenMoor);
  show(AnyView(PostcodeView{}));
  ASSERT_TRUE(host->tapIdentifier("postcode.currentLocation"));
  ASSERT_TRUE(waitUntil([&] { return pushed(PageCase::MainView); }));
  EXPECT_TRUE(locationManaged());
  EXPECT_FALSE(storedSelected());
}

TEST_F(PostcodeScreens, RefusedOrMissingLocationClearsTheLoaderAndTellsTheDiner) {
  struct Row {
    const char* name;
    bool granted;
    const char* message;
  };
  for (const Row& row : {Row{"refused", false, kAllowLocationMessage}, Row{"no fix", true, kLocationUnknownMessage}}) {
    // Both rows share one device and one manager. Resetting them keeps the first row's refusal,
    // and the handler a refusal leaves behind, out of the second row.
    LocationDevice::shared().reset();
    LocationManager::resetShared();
    // Permission decides the message: a refusal asks the diner to allow location, while a granted
    // request without a position says the location is unknown.
    if (row.granted) {
      deviceAt(address_testing::kMarketStreet);
      LocationDevice::shared().useNoFix();
    } else {
      deviceRefuses();
    }
    show(AnyView(PostcodeView{}));
    ASSERT_TRUE(host->tapIdentifier("postcode.currentLocation")) << row.name;
    ASSERT_TRUE(waitUntil([&] { return showsText(row.message); })) << row.name;
    EXPECT_FALSE(shows("address.loading")) << row.name;
    EXPECT_TRUE(coordinator->path.get().empty()) << row.name;
    EXPECT_FALSE(locationManaged()) << row.name;
  }
}

TEST_F(PostcodeScreens, ATypedPostcodeIsLookedUpWithoutItsSpacesAndChosen) {
  // An address with id 9 is stored first so that replacement can be told from merging: after the
  // lookup the id is 0 and the postcode, street and latitude are those of the service.
  storeSelected(9, "YB6 8LM");
  show(AnyView(SearchPostcodeView{}));
  EXPECT_TRUE(shows("searchPostcode.currentLocation"));
  EXPECT_FALSE(shows("searchPostcode.confirm"));
  // Typed in lower case, while the stored result is YB7 4QT, so the text kept is the service's and
  // not the diner's.
  ASSERT_TRUE(typeInto("searchPostcode.field", "yb7 4qt"));
  EXPECT_FALSE(shows("searchPostcode.currentLocation")) << "never together with Confirm";
  ASSERT_TRUE(host->tapIdentifier("searchPostcode.confirm"));
  ASSERT_TRUE(waitUntil([&] { return pushed(PageCase::MainView); }));
  EXPECT_TRUE(locationManaged());
  auto selected = storedSelected();
  ASSERT_TRUE(selected);
  EXPECT_EQ(selected->id, 0);
  EXPECT_EQ(selected->zipcode, "YB7 4QT") << "the service's form replaces the chosen address";
  EXPECT_EQ(selected->address, "Kirkgate Lane");
  EXPECT_EQ(selected->latitude, "53.831");
  EXPECT_FALSE(storedCurrent());
}

TEST_F(PostcodeScreens, AnUnknownOrEmptyPostcodeShowsItsMessageAndStoresNothing) {
  show(AnyView(SearchPostcodeView{}));
  // The tap puts the cursor in the field without entering text, so submit() sends an empty
  // postcode. Its message is expected at once, with no wait for a lookup.
  ASSERT_TRUE(host->tapIdentifier("searchPostcode.field"));
  ASSERT_TRUE(host->submit());
  EXPECT_TRUE(showsText(kPleaseEnterPostCode));
  // The message is closed first so that the second attempt starts from the field again.
  ASSERT_TRUE(host->tapText("Ok"));
  ASSERT_TRUE(typeInto("searchPostcode.field", "ZZ9 9ZZ"));
  ASSERT_TRUE(host->submit());
  ASSERT_TRUE(waitUntil([&] { return showsText("We could not find that postcode."); }));
  EXPECT_FALSE(shows("address.loading"));
  EXPECT_FALSE(storedSelected());
  EXPECT_FALSE(locationManaged());
  EXPECT_TRUE(coordinator->path.get().empty());
}

TEST_F(PostcodeScreens, TheCurrentLocationOfTheSearchOpensTheShellWithoutSettingTheFlag) {
  deviceAt(address_testing::kMarketStreet);
  show(AnyView(SearchPostcodeView{}));
  ASSERT_TRUE(host->tapIdentifier("searchPostcode.currentLocation"));
  ASSERT_TRUE(waitUntil([&] { return pushed(PageCase::MainView); }));
  EXPECT_FALSE(locationManaged());
  // Read without a null check: the address has to be stored by the time the shell is pushed, which
  // the wait above has established.
  EXPECT_EQ(storedSelected()->zipcode, "YB1 2AB");
}

TEST_F(PostcodeScreens, ChangeAsksForAPostcodeThenLooksItUp) {
  show(AnyView(ChangePostcodeView{}));
  // The same button serves both cases: with an empty field it asks for a postcode, with text in
  // the field it starts the lookup.
  ASSERT_TRUE(host->tapIdentifier("changePostcode.change"));
  EXPECT_TRUE(showsText(kEnterPostCode));
  ASSERT_TRUE(host->tapText("Ok"));
  ASSERT_TRUE(typeInto("changePostcode.field", "YB5 7JK"));
  ASSERT_TRUE(host->tapIdentifier("changePostcode.change"));
  // The stored address is the signal to wait for here; no pushed page is checked on this screen.
  ASSERT_TRUE(waitUntil([&] { return storedSelected() != nullptr; }));
  EXPECT_EQ(storedSelected()->zipcode, "YB5 7JK");
}

}  // namespace postcode_screens_test
}  // namespace yumbora
