/*
 * Stores a basket through the test-mode route and reads it back through the app's cart endpoint,
 * to fix who may see it and in what form. The service hands back the lines as they were stored,
 * whether or not they are complete. The route for storing works only while the service runs in
 * test mode.
 */
#include "ServiceFixture.h"

namespace standin::testing {
namespace cart_tests {

struct CartTest : ServiceTest {
  void SetUp() override { startService(); }
  // The second line lacks a name and prices and is of another restaurant. The comparison with the
  // whole list thus shows that lines are neither filled in nor filtered.
  Json lines() const {
    return Json::array({Json{{"id", 1},
                             {"menu_id", 11},
                             {"menu_name", "Margherita"},
                             {"quantity", 2},
                             {"restaurant_id", 3},
                             {"menu_price", 8.5},
                             {"total_price", 17.0}},
                        Json{{"id", 2}, {"menu_id", 12}, {"quantity", 1}, {"restaurant_id", 4}}});
  }
};

TEST_F(CartTest, TheStoredBasketComesBackToItsOwnerOnly) {
  auto signedOut = get(api("cart/"), {{"nopaginate", "1"}});
  EXPECT_EQ(signedOut.status, 200) << "nobody signed in has an empty basket";
  EXPECT_EQ(signedOut.json, Json::array());
  auto me = signIn();
  ASSERT_EQ(me.status, 200);
  // The caller's own id is taken from the sign-in answer, so id + 1 below is sure to be somebody
  // else.
  auto id = me.json["id"].get<std::int64_t>();
  auto empty = get(api("cart/"), {{"customer_id", std::to_string(id)}, {"nopaginate", "1"}});
  ASSERT_EQ(empty.status, 200);
  EXPECT_EQ(empty.json, Json::array());

  auto put =
      postForm("/test-mode/cart", httplib::Params{{"customer_id", std::to_string(id)}, {"lines", lines().dump()}});
  ASSERT_EQ(put.status, 200) << put.raw;
  auto restored = get(api("cart/"), {{"customer_id", std::to_string(id)}, {"nopaginate", "1"}});
  ASSERT_EQ(restored.status, 200);
  EXPECT_EQ(restored.json, lines()) << "lines of every restaurant, as they were left";

  EXPECT_EQ(get(api("cart/"), {{"customer_id", std::to_string(id + 1)}}).status, 403);
  EXPECT_EQ(get(api("cart/"), {{"customer_id", "0"}}).json, lines()) << "customer 0 names nobody: the caller's own";
}

TEST_F(CartTest, ABasketIsPutOnlyInTestModeAndOnlyAsAList) {
  // An object is valid JSON but no list, and the next request names no customer; both are refused
  // with 400 while test mode is on.
  EXPECT_EQ(postForm("/test-mode/cart", httplib::Params{{"customer_id", "1"}, {"lines", "{}"}}).status, 400);
  EXPECT_EQ(postForm("/test-mode/cart", httplib::Params{{"lines", "[]"}}).status, 400);
  auto o = options();
  o.testMode = false;
  // Starts the service again with test mode off. The request that follows is well formed, so its
  // 404 comes from the route being absent.
  startService(o);
  EXPECT_EQ(postForm("/test-mode/cart", httplib::Params{{"customer_id", "1"}, {"lines", "[]"}}).status, 404);
}

}  // namespace cart_tests
}  // namespace standin::testing
