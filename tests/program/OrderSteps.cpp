#include "tests/program/OrderSteps.h"

#include <gtest/gtest.h>

#include "tests/program/ProgramSteps.h"

namespace yumbora::testing::order_steps {

using namespace steps;

void followToDelivered(AppProcess& app, const std::string& serviceUrl, const std::string& orderId) {
  struct Step {
    const char* status;
    const char* reached;
    const char* text;
  };
  // Order matters: each status is sent only after the waits for the one before. Waiting and Driver
  // Accepted both stand at step 2, so four statuses reach three steps.
  for (const auto& step : {Step{"Accepted", "tracking.step.1.reached", "Estimated Delivery Time"},
                           Step{"Waiting", "tracking.step.2.reached", "Estimated Delivery Time"},
                           Step{"Driver Accepted", "tracking.step.2.reached", "Estimated Delivery Time"},
                           Step{"Delivered", "tracking.step.3.reached", "Enjoy your food!"}}) {
    SCOPED_TRACE(step.status);
    ASSERT_EQ(moveOrder(serviceUrl, orderId, step.status), 200);
    EXPECT_TRUE(waitFor(app, "identifier", step.reached));
    EXPECT_TRUE(waitFor(app, "text", step.text));
    // The std::string makes this compare characters; two const char* would compare addresses.
    if (std::string(step.status) == "Driver Accepted")
      EXPECT_TRUE(waitFor(app, "identifier", "tracking.step.3.unreached")) << "on the way, not yet delivered";
  }
  EXPECT_TRUE(waitFor(app, "identifier", "tracking.review"));
}

void backFromTracking(AppProcess& app) {
  ASSERT_TRUE(waitFor(app, "identifier", "OrderTrakingView"));
  ASSERT_TRUE(tap(app, "identifier", "header.back"));
  ASSERT_TRUE(waitGone(app, "identifier", "OrderTrakingView")) << screenDump(app);
}

void reorderFromTheReceipt(AppProcess& app, const std::string& orderId, const std::string& orderNumber) {
  ASSERT_TRUE(tap(app, "identifier", "pastCard." + orderId));
  ASSERT_TRUE(waitFor(app, "identifier", "DineReceiptView"));
  ASSERT_TRUE(waitFor(app, "text", "Order No. " + orderNumber));
  EXPECT_TRUE(waitFor(app, "identifier", "receipt.row.Total"));
  // The actions end the receipt: scrolled to its end, they stand above the bottom edge.
  ASSERT_TRUE(scrollBy(app, "receipt.row.Total", 600));
  ASSERT_TRUE(settle(app));
  ASSERT_TRUE(tap(app, "identifier", "receipt.reorder"));
  ASSERT_TRUE(waitFor(app, "identifier", "menu.basket")) << "the menu opens with the order's lines in the basket";
}

void reviewFromTheCard(AppProcess& app, const std::string& orderId, int stars, const std::string& comment) {
  const std::string addReview = "pastCard.addReview." + orderId;
  ASSERT_TRUE(waitFor(app, "identifier", addReview));
  ASSERT_TRUE(tap(app, "identifier", addReview));
  ASSERT_TRUE(waitFor(app, "identifier", "ReviewWriteView"));
  ASSERT_TRUE(tap(app, "identifier", "review.star." + std::to_string(stars)));
  // typeText names no field, so this tap on the placeholder picks where the comment goes.
  ASSERT_TRUE(tap(app, "text", "Tell us about your order..."));
  ASSERT_TRUE(typeText(app, comment));
  ASSERT_TRUE(tap(app, "identifier", "review.submit"));
  ASSERT_TRUE(waitGone(app, "identifier", "ReviewWriteView"));
  EXPECT_TRUE(waitFor(app, "identifier", "pastCard.stars." + orderId));
  EXPECT_TRUE(waitGone(app, "identifier", addReview)) << "the card no longer offers a review";
}

// `method` becomes part of the row's identifier, so it must match exactly: "Cash" taps
// "paymentMethod.Cash". Nothing here waits for the sheet to close; the caller waits for whatever
// follows.
void choosePaymentMethod(AppProcess& app, const std::string& method) {
  ASSERT_TRUE(tapAnswered(app, "identifier", "btnPaymentMethod"));
  ASSERT_TRUE(waitFor(app, "identifier", "PaymentMethodBottomSheetView"));
  ASSERT_TRUE(tapAnswered(app, "identifier", "paymentMethod." + method)) << method;
  ASSERT_TRUE(tapAnswered(app, "identifier", "paymentMethod.confirm"));
}

std::vector<Json> storedReviews(const std::filesystem::path& folder, std::int64_t orderId) {
  std::vector<Json> reviews;
  // A review without an order_id counts as order 0, and an order with no reviews gives an empty
  // list.
  for (const auto& [id, review] : storedRecords(folder, "review"))
    if (review.value("order_id", std::int64_t{0}) == orderId) reviews.push_back(review);
  return reviews;
}

}  // namespace yumbora::testing::order_steps
