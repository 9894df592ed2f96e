// The diner's past orders through the real program: a delivered order's receipt puts its lines back in the
// basket, a review from its card reaches the stand-in and the card stops offering one, and a pushed
// "delivered" notification opens that order's receipt.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>

#include "platform/foundation/UserDefaults.h"
#include "service/Database.h"
#include "tests/program/AppProcess.h"
#include "tests/program/DemoDiner.h"

namespace yumbora {
namespace history_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;

// The latest delivered order of the seed, not reviewed yet, and the order still waiting for the restaurant.
constexpr const char* kDeliveredOrder = "5045";
constexpr const char* kPendingOrder = "5046";

struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-history-program-") {}
};

bool waitFor(AppProcess& app, const char* key, const std::string& value, double seconds = 30) {
  return testing::waitForElement(app, key, value, seconds);
}
bool waitGone(AppProcess& app, const char* key, const std::string& value, double seconds = 30) {
  return testing::waitForElement(app, key, value, seconds, true);
}
bool tap(AppProcess& app, const char* key, const std::string& value) {
  auto answer = testing::tapSettled(app, key, value);
  return answer && (*answer)["ok"] == true && (*answer)["handled"] == true;
}
bool ok(const std::optional<Json>& answer) { return answer && (*answer)["ok"] == true; }

// The demo diner's reviews of an order as the stand-in keeps them.
std::vector<Json> storedReviews(const fs::path& folder, std::int64_t orderId) {
  std::vector<Json> reviews;
  standin::Database database(folder / "service" / "service.sqlite");
  auto rows = database.prepare("SELECT body FROM records WHERE kind = 'review'");
  while (rows.step()) {
    auto review = Json::parse(rows.text(0), nullptr, false);
    if (review.value("order_id", std::int64_t{0}) == orderId) reviews.push_back(review);
  }
  return reviews;
}

// The account's orders page, on its Completed tab, showing the delivered order's card.
void openCompletedOrders(AppProcess& app) {
  ASSERT_TRUE(ok(app.command(Json{{"command", "open-page"}, {"page", "myorder"}})));
  ASSERT_TRUE(waitFor(app, "identifier", "MyOrderView"));
  ASSERT_TRUE(waitFor(app, "identifier", "activeCard." + std::string(kPendingOrder)));
  ASSERT_TRUE(tap(app, "text", "Completed"));
  ASSERT_TRUE(waitFor(app, "identifier", "pastCard." + std::string(kDeliveredOrder)));
  ASSERT_TRUE(testing::settle(app));
}

TEST(HistoryProgram, AReceiptReordersAReviewSticksAndADeliveredPushOpensItsReceipt) {
  TempFolder folder;
  std::string serviceUrl;
  {
    auto app = testing::startHeadlessApp(YUMBORA_APP_PROGRAM, folder.path, "first.log");
    ASSERT_TRUE(app->isRunning());
    auto url = app->awaitErrorLine("yumbora: embedded service on ");
    ASSERT_TRUE(url);
    auto token = app->awaitErrorLine("FCM registration token: ");
    ASSERT_TRUE(token);
    testing::signInAsTheDemoDiner(folder.path, *url, *token, testing::demoDinerHomeAddress());
    ASSERT_TRUE(testing::quitAndExit(*app));
  }
  auto app = testing::startHeadlessApp(YUMBORA_APP_PROGRAM, folder.path, "second.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  auto url = app->awaitErrorLine("yumbora: embedded service on ");
  ASSERT_TRUE(url);
  serviceUrl = *url;

  // The delivered order's receipt, and Reorder from it.
  openCompletedOrders(*app);
  ASSERT_TRUE(tap(*app, "identifier", "pastCard." + std::string(kDeliveredOrder)));
  ASSERT_TRUE(waitFor(*app, "identifier", "DineReceiptView"));
  ASSERT_TRUE(waitFor(*app, "text", "Order No. YB310315"));
  EXPECT_TRUE(waitFor(*app, "identifier", "receipt.row.Total"));
  // The actions end the receipt: scrolled to its end, they stand above the bottom edge.
  ASSERT_TRUE(ok(app->command(Json{{"command", "scroll"}, {"identifier", "receipt.row.Total"}, {"dy", 600}})));
  ASSERT_TRUE(testing::settle(*app));
  ASSERT_TRUE(tap(*app, "identifier", "receipt.reorder"));
  ASSERT_TRUE(waitFor(*app, "identifier", "menu.basket", 60)) << "the menu opens with the order's lines in the basket";

  // A review from the card: four stars and a comment.
  openCompletedOrders(*app);
  const std::string addReview = "pastCard.addReview." + std::string(kDeliveredOrder);
  ASSERT_TRUE(waitFor(*app, "identifier", addReview));
  ASSERT_TRUE(tap(*app, "identifier", addReview));
  ASSERT_TRUE(waitFor(*app, "identifier", "ReviewWriteView"));
  ASSERT_TRUE(tap(*app, "identifier", "review.star.4"));
  ASSERT_TRUE(tap(*app, "text", "Tell us about your order..."));
  ASSERT_TRUE(ok(app->command(Json{{"command", "type"}, {"text", "Hot and on time"}})));
  ASSERT_TRUE(tap(*app, "identifier", "review.submit"));
  ASSERT_TRUE(waitGone(*app, "identifier", "ReviewWriteView"));
  EXPECT_TRUE(waitFor(*app, "identifier", "pastCard.stars." + std::string(kDeliveredOrder)));
  EXPECT_TRUE(waitGone(*app, "identifier", addReview)) << "the card no longer offers a review";

  // The restaurant's till marks the waiting order delivered; the diner opens the push.
  httplib::Client client(serviceUrl);
  client.set_read_timeout(10, 0);
  auto moved =
      client.Post("/test-mode/order-status", httplib::Params{{"order_id", kPendingOrder}, {"status", "Delivered"}});
  ASSERT_TRUE(moved && moved->status == 200);
  ASSERT_TRUE(
      ok(app->command(Json{{"command", "wait"}, {"notification", true}, {"timeout", 30}}, std::chrono::seconds(60))));
  ASSERT_TRUE(ok(app->command(Json{{"command", "open-notification"}})));
  EXPECT_TRUE(waitFor(*app, "text", "Order No. YB310322"));

  // The dine-in history: the bookings under way, then the past ones offering Rebook.
  ASSERT_TRUE(ok(app->command(
      Json{{"command", "open-page"}, {"page", "myorder"}, {"payload", {{"orderhistryType", "dineorderhistroy"}}}})));
  ASSERT_TRUE(waitFor(*app, "text", "Dine In History"));
  EXPECT_TRUE(waitFor(*app, "identifier", "activeCard.dine.800"));
  ASSERT_TRUE(tap(*app, "text", "Completed"));
  EXPECT_TRUE(waitFor(*app, "identifier", "pastCard.rebook.dine.806"));
  ASSERT_TRUE(testing::quitAndExit(*app));

  auto reviews = storedReviews(folder.path, 5045);
  ASSERT_EQ(reviews.size(), 1u);
  EXPECT_EQ(reviews[0]["rating"], 4);
  EXPECT_EQ(reviews[0]["message"], "Hot and on time");
  platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
  auto basket = defaults.value("previous_cart");
  ASSERT_TRUE(basket && basket->is_array());
  EXPECT_EQ(basket->size(), 3u) << "the delivered order's three lines";
}

}  // namespace history_program_test
}  // namespace yumbora
