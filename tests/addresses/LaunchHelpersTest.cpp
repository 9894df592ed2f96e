// The launch helpers: the dietary list, the basket restored from the service (once per signed-in period, never
// over a basket the device holds, its restaurant from the first line, into the basket engine), and the
// percent-encoded JSON of the basket's form fields.
#include "addresses/LaunchHelpers.h"

#include <httplib.h>

#include "account/ProfileViewModels.h"
#include "cart/CartManager.h"
#include "network/SessionTokens.h"
#include "tests/addresses/AddressFixture.h"

namespace yumbora {
namespace launch_helpers_test {

using address_testing::AddressTest;

// Starts signed out, unlike the fixture of the address screens, because whether a diner is signed
// in is one of the conditions under test.
struct LaunchHelpersTest : AddressTest {
  // Leaves a basket on the service for the diner, as another device would.
  void serviceBasket(std::int64_t customer, const Json& lines) {
    // Posts to the service's test route with a client of its own instead of the app's request
    // code. The lines travel as JSON text inside a form field.
    httplib::Client client(service->baseUrl());
    auto result = client.Post("/test-mode/cart",
                              httplib::Params{{"customer_id", std::to_string(customer)}, {"lines", lines.dump()}});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
  }
  // The first line belongs to restaurant 3 and the second to restaurant 4. The quantities are 2
  // and 1, so a count of items gives 3 where a count of lines gives 2.
  static Json twoRestaurants() {
    return Json::array({Json{{"id", 1}, {"menu_id", 11}, {"quantity", 2}, {"restaurant_id", 3}},
                        Json{{"id", 2}, {"menu_id", 12}, {"quantity", 1}, {"restaurant_id", 4}}});
  }
  // Runs the restore and waits for its completion, or, when none is expected, for the basket's answer.
  bool restore(bool expected) {
    bool completed = false;
    const auto carts = answers("/cart/");
    // Read before the call, since the restore itself sets the flag. A flag that goes from false to
    // true means a request was sent, and its answer has to be awaited before "not completed"
    // proves anything. If the flag did not change, nothing was sent and there is nothing to wait
    // for.
    const bool triedBefore = isServerCartFetched;
    restoreCartFromServer([&] { completed = true; });
    if (expected)
      EXPECT_TRUE(waitUntil([&] { return completed; }));
    else if (!triedBefore && isServerCartFetched)
      EXPECT_TRUE(waitUntil([&] { return answers("/cart/") > carts; }));
    // The answer is logged before its effects need be finished, so a completion that follows it
    // still gets its chance to run.
    settle();
    return completed;
  }
};

TEST_F(LaunchHelpersTest, TheRestoreStoresTheLinesAndTheFirstLinesRestaurantAndLoadsThemIntoTheBasket) {
  auto id = signIn();
  serviceBasket(id, twoRestaurants());
  ASSERT_TRUE(restore(true));
  auto lines = StoredValues::previousCart();
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 2u) << "lines of other restaurants are stored as they came";
  // The second line keeps restaurant 4 even though the basket's restaurant, taken from the first
  // line, is 3.
  EXPECT_EQ((*lines)[1]->restaurantId, 4);
  ASSERT_TRUE(StoredValues::cartRestaurant());
  EXPECT_EQ(StoredValues::cartRestaurant()->id, 3);
  // The basket engine is shared by the process and the base TearDown does not empty it.
  CartManager::shared().clearCartLocally();
}

TEST_F(LaunchHelpersTest, ARestoredBasketIsLoadedIntoTheLiveBasketEngine) {
  auto id = signIn();
  serviceBasket(id, twoRestaurants());
  auto& engine = CartManager::shared();
  // Starts from an empty engine, so the restaurant id of 0 below is known to come before the
  // restore.
  engine.clearCartLocally();
  EXPECT_EQ(ProfileViewModels::basketRestaurantId(), 0);
  ASSERT_TRUE(restore(true));
  ASSERT_EQ(engine.arrCartItem.size(), 2u);
  EXPECT_EQ(engine.restaurant.get().id, 3);
  // Quantities 2 and 1 add up to 3. That this equals the restaurant id is a coincidence of the
  // data.
  EXPECT_EQ(engine.totalCartCount.get(), 3);
  EXPECT_EQ(ProfileViewModels::basketRestaurantId(), 3);
  engine.clearCartLocally();
}

// Each row starts from cleared stored values and varies one condition. Three things must agree
// with its last column: whether the restore completed, whether the service was asked, and whether
// a restaurant was stored.
TEST_F(LaunchHelpersTest, TheRestoreRunsOnlyWhenItMayAndAtMostOncePerSignedInPeriod) {
  struct Row {
    const char* name;
    bool signedIn;
    bool deviceHoldsBasket;
    bool alreadyFetched;
    bool restored;
  };
  const Row rows[] = {
      {"signed in, nothing held", true, false, false, true},      {"signed out", false, false, false, false},
      {"device holds a basket", true, true, false, false},        {"fetched in this period", true, false, true, false},
      {"signed in without a session", true, false, false, false},
  };
  for (const auto& row : rows) {
    // A basket stored by the previous row would make this one look like a device that already
    // holds a basket.
    platform::foundation::UserDefaults::standard().remove(StoredKey::previousCart);
    platform::foundation::UserDefaults::standard().remove(StoredKey::cartRestaurant);
    platform::foundation::UserDefaults::standard().set(StoredKey::isLogin, false);
    isServerCartFetched = row.alreadyFetched;
    if (row.signedIn) serviceBasket(signIn(), twoRestaurants());
    // This case is picked out by its name, as the row has no field for it. The login flag stays
    // set and just the token goes, which shows that the flag alone does not permit the restore.
    if (std::string(row.name) == "signed in without a session") SessionTokens::setToken(std::nullopt);
    if (row.deviceHoldsBasket)
      platform::foundation::UserDefaults::standard().set(StoredKey::previousCart,
                                                         Json::array({Json{{"id", 9}, {"restaurant_id", 5}}}));
    const auto carts = answers("/cart/");
    EXPECT_EQ(restore(row.restored), row.restored) << row.name;
    EXPECT_EQ(answers("/cart/") > carts, row.restored) << row.name << ": the service is asked only when it may be";
    EXPECT_EQ(StoredValues::cartRestaurant().has_value(), row.restored) << row.name;
  }
}

TEST_F(LaunchHelpersTest, ATriedRestoreIsNotTriedAgainUntilTheSessionEnds) {
  signIn();
  // The attempt counts even though it found nothing: the flag is set afterwards, and the basket
  // left on the service next is not fetched.
  EXPECT_FALSE(restore(false)) << "the service holds no basket";
  EXPECT_TRUE(isServerCartFetched);
  // Relies on the demo diner having customer id 1. The last restore of this test would fail
  // otherwise.
  serviceBasket(1, twoRestaurants());
  const auto asked = answers("/cart/");
  EXPECT_FALSE(restore(false)) << "not again in the same period";
  EXPECT_EQ(answers("/cart/"), asked);
  isServerCartFetched = false;  // what every sign-out does
  EXPECT_TRUE(restore(true));
}

TEST_F(LaunchHelpersTest, ABasketOfAnUnknownRestaurantKeepsItsLinesAndNoRestaurant) {
  serviceBasket(signIn(), Json::array({Json{{"id", 1}, {"menu_id", 11}, {"restaurant_id", 999}}}));
  // A restaurant left from before. It has to be removed when the lookup of 999 fails, or the new
  // lines would be paired with restaurant 5.
  platform::foundation::UserDefaults::standard().set(StoredKey::cartRestaurant, Json{{"id", 5}});
  ASSERT_TRUE(restore(true));
  EXPECT_TRUE(StoredValues::previousCart());
  EXPECT_FALSE(platform::foundation::UserDefaults::standard().value(StoredKey::cartRestaurant));
}

TEST_F(LaunchHelpersTest, LinesWithoutARestaurantRestoreNothing) {
  serviceBasket(signIn(), Json::array({Json{{"id", 1}, {"menu_id", 11}}}));
  // The service is asked here, as nothing forbids it, so restore() waits for the answer. The
  // completion still does not run, because the line names no restaurant.
  EXPECT_FALSE(restore(false));
  EXPECT_FALSE(StoredValues::previousCart());
}

TEST_F(LaunchHelpersTest, TheDietaryListIsStoredAndAFailedFetchKeepsTheStoredOne) {
  fetchDietaries();
  ASSERT_TRUE(waitUntil([] { return StoredValues::dietary().has_value(); }));
  const auto count = StoredValues::dietary()->size();
  EXPECT_GE(count, 1u);
  httplib::Client client(service->baseUrl());
  ASSERT_TRUE(client.Post("/test-mode/script", R"({"endpoint":"dietaries/","status":500,"body":{"message":"down"}})",
                          "application/json"));
  fetchDietaries();
  // The failed fetch gives no completion to wait for, and the stored list is expected to stay as
  // it is. That leaves no condition for waitUntil().
  settle();
  settle();
  ASSERT_TRUE(StoredValues::dietary());
  EXPECT_EQ(StoredValues::dietary()->size(), count);
}

TEST(PercentEncodedJSON, OnlyLettersAndMarksStayAsTheyAre) {
  struct Row {
    Json value;
    bool pretty;
    std::string encoded;
  };
  // Digits are escaped too, so 1 becomes %31, while the é counts as a letter and stays. The pretty
  // form has a newline (%0A) and two spaces (%20%20) before the key, but an empty array remains on
  // one line.
  const Row rows[] = {
      {Json::array({Json{{"a", 1}}}), false, "%5B%7B%22a%22%3A%31%7D%5D"},
      {Json{{"name", "Café au lait"}}, false, "%7B%22name%22%3A%22Café%20au%20lait%22%7D"},
      {Json::array(), true, "%5B%5D"},
      {Json{{"k", "x"}}, true, "%7B%0A%20%20%22k%22%3A%20%22x%22%0A%7D"},
  };
  for (const auto& row : rows) EXPECT_EQ(percentEncodedJSONString(row.value, row.pretty), row.encoded);
  // The byte 0xFF cannot occur in UTF-8. The result is an empty string, and no exception reaches
  // the caller.
  EXPECT_EQ(percentEncodedJSONString(Json(std::string("\xff")), false), "") << "text that is not UTF-8";
}

}  // namespace launch_helpers_test
}  // namespace yumbora
