// Draws every address screen as the demo diner sees it and writes the pictures: to $YUMBORA_SCREENS_DIR when
// set (the screens tour), else to a temporary folder. Each must come out as a picture.
#include <cstdlib>
#include <fstream>

#include "addresses/AddAddressView.h"
#include "addresses/ChangeAddressBottomView.h"
#include "addresses/ChangePostcodeView.h"
#include "addresses/DeliveryAddressView.h"
#include "addresses/MyAddressView.h"
#include "addresses/PostcodeView.h"
#include "addresses/SearchPostcodeView.h"
#include "cart/CartManager.h"
#include "tests/addresses/AddressFixture.h"

namespace yumbora {
namespace screen_pictures_test {

using address_testing::AddressTest;
using platform::ui::AnyView;

// Shows the address screens one after another in a single test and saves a PNG of each. The order
// matters, because state builds up: the postcode screens come before signing in, the address book
// needs the signed-in diner and the stored addresses, and the delivery screens need a filled
// basket. picture() lets the loader go, writes the file and reads its first bytes back.
struct ScreenPictures : AddressTest {
  std::filesystem::path out;
  void SetUp() override {
    AddressTest::SetUp();
    const char* dir = std::getenv("YUMBORA_SCREENS_DIR");
    out = dir ? std::filesystem::path(dir) : folder.path / "screens";
    std::filesystem::create_directories(out);
  }
  void TearDown() override {
    // The basket is shared by the whole program, so the line and restaurant put in by the test are
    // taken out again before the next test can meet them.
    auto& basket = CartManager::shared();
    basket.arrCartItem.clear();
    basket.restaurant = RestaurantDetailModel{};
    AddressTest::TearDown();
  }
  void picture(const std::string& name) {
    waitUntil([&] { return !shows("address.loading"); });
    const auto file = out / ("addresses-" + name + ".png");
    // A failed ASSERT leaves picture() only, not the test that called it, so the remaining screens
    // are still drawn.
    ASSERT_TRUE(host->writePng(file.string(), 1)) << name;
    std::ifstream in(file, std::ios::binary);
    char signature[4] = {};
    // A PNG file opens with one non-text byte followed by the letters P, N and G, hence the
    // comparison from the second byte on.
    in.read(signature, 4);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << name;
  }
};

TEST_F(ScreenPictures, EveryAddressScreen) {
  show(AnyView(PostcodeView{}));
  picture("location-prompt");
  show(AnyView(SearchPostcodeView{}));
  picture("postcode-search");
  ASSERT_TRUE(typeInto("searchPostcode.field", "ZZ9 9ZZ"));
  picture("postcode-search-typed");
  ASSERT_TRUE(host->submit());
  // picture() waits for the loader alone, so the message has to be waited for here or it could be
  // absent from the picture.
  ASSERT_TRUE(waitUntil([&] { return showsText("We could not find that postcode."); }));
  picture("postcode-search-unknown");
  show(AnyView(ChangePostcodeView{}));
  picture("change-postcode");

  signIn();
  storeSelected(1, "YB1 2AB");
  auto current = std::make_shared<AddressModel>();
  current->address = "Market Street";
  current->zipcode = "YB1 2AB";
  StoredValues::setCurrentAddress(current);
  show(AnyView(MyAddressView{}));
  // The third row appearing shows that the address list has arrived.
  ASSERT_TRUE(waitUntil([&] { return shows("addressRow.3"); }));
  picture("address-book");
  ASSERT_TRUE(host->tapIdentifier("addressRow.1"));
  picture("address-book-selected");
  ASSERT_TRUE(host->tapIdentifier("addressRow.Delete"));
  // The question is left unanswered, so the picture shows it open and no address is deleted.
  ASSERT_TRUE(waitUntil([&] { return showsText("Are you sure you want to delete this address?"); }));
  picture("address-book-delete");

  auto saved = std::make_shared<AddressModel>();
  saved->id = 2;
  saved->title = "Work";
  saved->flatNo = "Unit 4";
  saved->address = "Kirkgate Lane";
  saved->zipcode = "YB7 4QT";
  // Both forms get the same saved address; the last argument alone turns the new form into the
  // edit form.
  show(AnyView(AddAddressView(nullptr, saved, false)));
  picture("address-form-new");
  show(AnyView(AddAddressView(nullptr, saved, true)));
  picture("address-form-edit");

  // The basket holds a line of restaurant 7.
  RestaurantDetailModel basketRestaurant;
  basketRestaurant.id = 7;
  // Restaurant and line are set together, so the basket is not empty and belongs to restaurant 7.
  CartManager::shared().restaurant = basketRestaurant;
  CartManager::shared().arrCartItem = {std::make_shared<UserCartModel>()};
  show(AnyView(DeliveryAddressView(nullptr, nullptr, "", "", {}, true, false)));
  picture("delivery-address-checkout");
  show(AnyView(DeliveryAddressView(nullptr, nullptr, "Market Street, YB1 2AB", "", {}, false, false)));
  picture("delivery-address-select");

  show(AnyView(ChangeAddressBottomView(nullptr, "Market Street, YB1 2AB")));
  picture("change-address");
}

}  // namespace screen_pictures_test
}  // namespace yumbora
