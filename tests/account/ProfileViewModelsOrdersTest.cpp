// Orders page by page, one order with its payment texts, dine-in orders and reviews, against the stand-in.
#include <algorithm>
#include <set>

#include "platform/foundation/Format.h"
#include "tests/account/ProfileViewModelsFixture.h"

namespace yumbora {
namespace profile_view_models_orders_test {

using testing::ProfileViewModelsTest;
using ScriptKind = standin::ScriptedAnswer::BodyKind;

// These tests drive one view model through order pages, order details, dine-in orders and reviews,
// and check both its published values and the requests in the log. A load is started, waited for,
// and only then examined, because the next page depends on the page number and list the last one
// left behind. The chosen tab decides which list, total and page number a load belongs to.
// Scripted answers stand in for failures, and signing up a second diner shows what the first
// diner's orders look like to someone else.
std::size_t orderRequests(const platform::foundation::LogCapture& log) {
  std::size_t count = 0;
  for (const auto& line : log.lines())
    if (line.starts_with("Request: ") && line.find("/orders/?") != std::string::npos) ++count;
  return count;
}

// Keeps overwriting the result, so the newest order request wins; the result is empty when none
// was logged.
std::string lastOrderRequest(const platform::foundation::LogCapture& log) {
  std::string last;
  for (const auto& line : log.lines())
    if (line.starts_with("Request: ") && line.find("/orders/?") != std::string::npos) last = line;
  return last;
}

// The demo diner has 45 previous orders, so the pages bring 20, 20, 5 and then none. The page
// number moves on only when a page brought orders, which is why it stays at 4 after page 4 comes
// back empty.
TEST_F(ProfileViewModelsTest, PreviousOrdersComeInPagesOfTwentyAndAnEmptyPageDoesNotAdvance) {
  signInDemoDiner();
  log->clear();
  vm->isPreviousOrder = true;
  // The steps build on each other in this order: each one starts from the list and page number of
  // the step before.
  struct Step {
    bool loadMore;
    const char* pageSent;
    std::size_t listed;
    std::int64_t nextPage;
  } steps[] = {
      {false, "page=1", 20, 2},
      {true, "page=2", 40, 3},
      {true, "page=3", 45, 4},
      {true, "page=4", 45, 4},  // no orders left: the page number stays
  };
  for (const auto& step : steps) {
    vm->fetchOrders(step.loadMore);
    ASSERT_TRUE(waitForPage());
    EXPECT_NE(lastOrderRequest(*log).find(step.pageSent), std::string::npos) << lastOrderRequest(*log);
    EXPECT_NE(lastOrderRequest(*log).find("previous_status=1"), std::string::npos);
    EXPECT_EQ(lastOrderRequest(*log).find("upcoming_status"), std::string::npos);
    EXPECT_EQ(vm->arrPreviousOrder->size(), step.listed) << step.pageSent;
    EXPECT_EQ(*vm->currentPreviousPage, step.nextPage) << step.pageSent;
    // The total comes from the answer, not from the list: it is 45 even while only 20 orders are
    // listed.
    EXPECT_EQ(*vm->totalPrevious, 45);
    EXPECT_FALSE(*vm->inProgress);
  }
  EXPECT_FALSE(*vm->showError);
  // A set drops repeated ids, so 45 distinct ids among 45 rows means no order came twice.
  std::set<std::int64_t> ids;
  for (const auto& order : *vm->arrPreviousOrder) ids.insert(order.id);
  EXPECT_EQ(ids.size(), 45u) << "pages do not overlap";
  // Loading one tab leaves the list and page number of the other as they started.
  EXPECT_TRUE(vm->arrUpcomingOrder->empty());
  EXPECT_EQ(*vm->currentUpcomingPage, 1);

  // A first page again starts over.
  vm->fetchOrders(false);
  // A load without loadMore replaces the 45 listed orders with the first 20 and sets the next page
  // to 2.
  ASSERT_TRUE(waitForPage());
  EXPECT_EQ(vm->arrPreviousOrder->size(), 20u);
  EXPECT_EQ(*vm->currentPreviousPage, 2);
}

TEST_F(ProfileViewModelsTest, OneOrdersPageIsInFlightAtATime) {
  signInDemoDiner();
  log->clear();
  vm->fetchOrders(false);
  EXPECT_TRUE(*vm->isAPICalling);
  EXPECT_TRUE(*vm->inProgress);
  // A marker set while page 1 is under way. It shows that the two ignored calls leave the number
  // alone, and later that the answer counts from the page it asked for: the result is 2, not 8.
  vm->currentUpcomingPage = 7;
  vm->fetchOrders(false);
  vm->fetchOrders(true);
  EXPECT_EQ(*vm->currentUpcomingPage, 7) << "an ignored call changes nothing";
  ASSERT_TRUE(waitForPage());
  // Gives a wrongly queued second request time to reach the log before the requests are counted.
  settle();
  EXPECT_EQ(orderRequests(*log), 1u);
  EXPECT_EQ(vm->arrUpcomingOrder->size(), 3u);
  EXPECT_EQ(*vm->totalUpcoming, 3);
  EXPECT_EQ(*vm->currentUpcomingPage, 2) << "the answer advances the page it asked for";
}

// A call for the same tab during a load is dropped, as the test above shows; a call for the other
// tab is remembered and sent once the running load has ended.
TEST_F(ProfileViewModelsTest, ATabChosenWhileAPageIsInFlightIsLoadedOnceThatPageIsIn) {
  signInDemoDiner();
  log->clear();
  vm->fetchOrders(false);
  // "Completed" is tapped before the first page of active orders has arrived.
  vm->isPreviousOrder = true;
  vm->fetchOrders(true);
  // Waiting for the list, rather than for the page, stops at the moment between the two loads,
  // when the first answer is in and the second request is already under way.
  ASSERT_TRUE(runUntil([this] { return vm->arrUpcomingOrder->size() == 3u; }));
  EXPECT_TRUE(*vm->isAPICalling) << "the completed orders are asked for next";
  EXPECT_TRUE(*vm->inProgress) << "an empty tab on its way shows the placeholder, not that there are none";
  ASSERT_TRUE(waitForPage());
  EXPECT_EQ(orderRequests(*log), 2u);
  EXPECT_NE(lastOrderRequest(*log).find("previous_status=1"), std::string::npos) << lastOrderRequest(*log);
  EXPECT_EQ(vm->arrPreviousOrder->size(), 20u);
  EXPECT_EQ(*vm->totalPrevious, 45);
  EXPECT_FALSE(*vm->inProgress);
}

// Here the tab changes but no second fetch follows. The answer must go by the tab that was chosen
// when the request left, not by the one chosen when it arrives.
TEST_F(ProfileViewModelsTest, AnOrdersPageLandsInTheTabThatAskedForIt) {
  signInDemoDiner();
  vm->isPreviousOrder = false;
  vm->fetchOrders(false);
  vm->isPreviousOrder = true;  // the diner switches tabs before the answer is in
  ASSERT_TRUE(waitForPage());
  EXPECT_EQ(vm->arrUpcomingOrder->size(), 3u);
  EXPECT_EQ(*vm->totalUpcoming, 3);
  EXPECT_EQ(*vm->currentUpcomingPage, 2);
  EXPECT_TRUE(vm->arrPreviousOrder->empty());
  EXPECT_EQ(*vm->totalPrevious, 0);
  EXPECT_EQ(*vm->currentPreviousPage, 1);
  for (const auto& order : *vm->arrUpcomingOrder)
    EXPECT_TRUE(order.status == "Pending" || order.status == "Accepted" || order.status == "Driver Accepted")
        << order.status;
}

TEST_F(ProfileViewModelsTest, FailedOrdersPagesShowTheirMessageAndKeepOrEmptyTheList) {
  signInDemoDiner();
  // A failed first page leaves an empty list, while a failed next page keeps the 20 orders already
  // there. An answer with status 200 fails as well when its list, or a single order in it, cannot
  // be read.
  struct Case {
    const char* name;
    bool loadMore;
    int status;
    const char* body;
    ScriptKind kind;
    std::size_t listedAfter;
    const char* message;  // empty: any non-empty text
  } cases[] = {
      {"first page refused", false, 500, R"({"message":"Orders are resting."})", ScriptKind::Json, 0,
       "Orders are resting."},
      {"next page refused", true, 503, R"({"message":"Try later."})", ScriptKind::Json, 20, "Try later."},
      {"first page unreadable", false, 200, R"({"data":"not a list","total":3})", ScriptKind::Json, 0,
       ProfileViewModels::kUnreadableAnswerMessage},
      {"next page with a broken order", true, 200, R"({"data":[{"id":"x","restaurant":5}],"total":3})",
       ScriptKind::Json, 20, ProfileViewModels::kUnreadableAnswerMessage},
      {"next page cut off", true, 200, R"({"data":[],"total":0})", ScriptKind::Malformed, 20, ""},
  };
  for (const auto& c : cases) {
    // Each case gets its own view model, so no page number, list or error carries over from the
    // case before.
    vm = std::make_shared<ProfileViewModels>();
    vm->isPreviousOrder = true;
    vm->fetchOrders(false);
    ASSERT_TRUE(waitForPage());
    // Every case starts from 20 listed orders; without them, neither keeping nor emptying the list
    // could be seen.
    ASSERT_EQ(vm->arrPreviousOrder->size(), 20u);
    scriptNext("orders/", c.status, c.body, c.kind);
    vm->fetchOrders(c.loadMore);
    ASSERT_TRUE(waitForPage()) << c.name;
    service->testScript().clearAll();
    EXPECT_EQ(vm->arrPreviousOrder->size(), c.listedAfter) << c.name;
    EXPECT_TRUE(*vm->showError) << c.name;
    if (*c.message)
      EXPECT_EQ(*vm->errorMessage, c.message) << c.name;
    else
      EXPECT_FALSE(vm->errorMessage->empty()) << c.name;
    // After a refused next page the number stays at 2, so the same page is asked for again; after
    // a failed first page it is back at 1.
    EXPECT_EQ(*vm->currentPreviousPage, c.loadMore ? 2 : 1) << c.name;
    EXPECT_FALSE(*vm->inProgress) << c.name;
    // The next page can be asked for again.
    vm->fetchOrders(true);
    ASSERT_TRUE(waitForPage()) << c.name;
    // The retry adds 20 to what was left: 0 becomes 20 and 20 becomes 40.
    EXPECT_EQ(vm->arrPreviousOrder->size(), c.listedAfter + 20) << c.name;
    EXPECT_TRUE(*vm->showError) << "a success leaves the earlier error: " << c.name;
  }
}

TEST_F(ProfileViewModelsTest, OneOrderLoadsWithItsPaymentTextsAndAnotherDinersOrderIsNotFound) {
  signInDemoDiner();
  vm->isPreviousOrder = true;
  // Three loads bring in all 45 previous orders. The first passes false to start the list, the
  // others add to it.
  for (int page = 0; page < 3; ++page) {
    vm->fetchOrders(page > 0);
    ASSERT_TRUE(waitForPage());
  }
  // A copy, because the iterator found below must outlive the view model that is replaced next.
  auto orders = *vm->arrPreviousOrder;
  // Picks an order with a card record and no credit, so the plain "was charged" sentence is the
  // one to expect.
  auto cardOrder = std::find_if(orders.begin(), orders.end(), [](const OrderModel& order) {
    return order.paymentMethod == "stripe" && order.cardDetails.id != 0 && order.walletAmount == 0 &&
           order.status == "Delivered";
  });
  ASSERT_NE(cardOrder, orders.end());

  // A fresh view model has no order loaded, so the matching id awaited below can only come from
  // this fetch.
  auto detail = std::make_shared<ProfileViewModels>();
  vm = detail;
  vm->fetchOrderDetail(true, cardOrder->id);
  EXPECT_FALSE(*vm->inProgress) << "a silent load shows no progress";
  // A silent load raises no progress flag to wait on, so the arrival of the order itself is
  // awaited.
  ASSERT_TRUE(runUntil([&] { return vm->orderDetailModel->id == cardOrder->id; }));
  const OrderModel& order = *vm->orderDetailModel;
  EXPECT_EQ(order.cardDetails.cardNumber.substr(0, 15), "**** **** **** ") << "card numbers leave masked";
  // Fifteen masked characters and four digits make 19.
  EXPECT_EQ(order.cardDetails.cardNumber.size(), 19u);
  EXPECT_EQ(order.restaurant.id, order.restaurantId);
  EXPECT_FALSE(order.restaurant.restaurantName.empty());
  EXPECT_FALSE(order.arrCarts.empty());
  // The amount charged is the order's total plus the charity gift.
  EXPECT_EQ(*vm->lblPaymentDetail, "Card No: " + order.cardDetails.cardNumber + " was charged " +
                                       platform::foundation::format("£%.2f", order.GrandTotal + order.charity));
  EXPECT_FALSE(vm->imgPaymentType->empty());
  EXPECT_FALSE(*vm->isShowWalletView);
  EXPECT_FALSE(*vm->inProgress);

  signUpOtherDiner();
  // The id is a real one, but it belongs to the first diner; the answer is the same as for an
  // order that does not exist.
  vm->fetchOrderDetail(false, cardOrder->id);
  EXPECT_TRUE(*vm->inProgress);
  ASSERT_TRUE(waitForAnswer());
  EXPECT_TRUE(*vm->showError);
  EXPECT_EQ(*vm->errorMessage, "We could not find that order.");
  EXPECT_EQ(vm->orderDetailModel->id, cardOrder->id) << "a failed load keeps the order shown";

  // The other diner's own lists are empty, whatever the demo diner holds.
  auto own = std::make_shared<ProfileViewModels>();
  vm = own;
  vm->isPreviousOrder = true;
  vm->fetchOrders(false);
  ASSERT_TRUE(waitForPage());
  EXPECT_TRUE(vm->arrPreviousOrder->empty());
  EXPECT_EQ(*vm->totalPrevious, 0);
  EXPECT_FALSE(*vm->showError);
}

TEST_F(ProfileViewModelsTest, DineInOrdersSplitIntoCurrentAndPreviousByStatus) {
  signInDemoDiner();
  // Each restaurant's till knows the diner by a number of its own and answers its own orders; the seed's
  // tills hold between them an order of every status.
  struct Case {
    // Sent as the customer number of the restaurant's till, which decides whose dine-in orders
    // come back.
    std::int64_t till;
    std::vector<std::int64_t> current, previous;
  };
  // Statuses 1 and 2 count as current, 4, 5, 6 and 10 as previous. Each fetch replaces both lists:
  // after till 4701 shows status 1, till 4702 must show only status 2.
  for (const auto& c : {Case{4701, {1}, {6}}, Case{4702, {2}, {}}, Case{4703, {}, {4}}, Case{4704, {}, {5}},
                        Case{4705, {}, {10}}, Case{4706, {}, {}}}) {
    RestaurantDetailModel till;
    till.eposCustomer.id = c.till;
    vm->fetchDineInOrders(till);
    ASSERT_TRUE(waitForAnswer()) << c.till;
    std::vector<std::int64_t> current, previous;
    for (const auto& order : *vm->arrCurrentDineInOrders) current.push_back(order.orderStatusId);
    for (const auto& order : *vm->arrPreviosDineInOrders) previous.push_back(order.orderStatusId);
    // Status 3 is in neither list.
    EXPECT_EQ(current, c.current) << c.till;
    EXPECT_EQ(previous, c.previous) << c.till;
    EXPECT_FALSE(*vm->showError) << c.till;
  }
  RestaurantDetailModel restaurant;
  restaurant.eposCustomer.id = 4701;

  scriptNext("dinein-orders/order-history", 500, R"({"message":"The till is offline."})");
  vm->fetchDineInOrders(restaurant);
  ASSERT_TRUE(waitForAnswer());
  EXPECT_TRUE(vm->arrCurrentDineInOrders->empty());
  EXPECT_TRUE(vm->arrPreviosDineInOrders->empty());
  EXPECT_EQ(*vm->errorMessage, "The till is offline.");

  scriptNext("dinein-orders/order-history", 200, "[]");
  // Cleared by hand, because a successful load does not take back the error of the failed one
  // before it.
  vm->showError = false;
  vm->fetchDineInOrders(restaurant);
  ASSERT_TRUE(waitForAnswer());
  EXPECT_TRUE(vm->arrCurrentDineInOrders->empty());
  EXPECT_FALSE(*vm->showError) << "an empty list is no failure";
}

TEST_F(ProfileViewModelsTest, AReviewNeedsTheDinersOwnDeliveredOrderWithoutAReview) {
  signInDemoDiner();
  vm->isPreviousOrder = true;
  for (int page = 0; page < 3; ++page) {
    vm->fetchOrders(page > 0);
    ASSERT_TRUE(waitForPage());
  }
  // The reviews below work on this copy, which keeps each order as it was loaded, even after a
  // review has been stored or another diner signed up.
  auto orders = *vm->arrPreviousOrder;
  // A rating of 0 means that the order has no review yet.
  auto unreviewed = std::find_if(orders.begin(), orders.end(), [](const OrderModel& order) {
    return order.status == "Delivered" && order.review.rating == 0;
  });
  auto reviewed = std::find_if(orders.begin(), orders.end(), [](const OrderModel& order) {
    return order.status == "Delivered" && order.review.rating > 0;
  });
  auto failed =
      std::find_if(orders.begin(), orders.end(), [](const OrderModel& order) { return order.status == "Failed"; });
  ASSERT_NE(unreviewed, orders.end());
  ASSERT_NE(reviewed, orders.end());
  ASSERT_NE(failed, orders.end());

  struct Outcome {
    int calls = 0;
    bool value = false;
  };
  auto post = [&](const OrderModel& order, double rating) {
    // Shared with the callback, so the counter outlives this lambda's own scope and a late or
    // repeated call still lands in it.
    auto outcome = std::make_shared<Outcome>();
    // The error is cleared first, so whatever is found afterwards belongs to this review.
    vm->showError = false;
    vm->errorMessage = std::string();
    vm->postReview(order, "Hot and on time.", rating, [outcome](bool stored) {
      ++outcome->calls;
      outcome->value = stored;
    });
    EXPECT_TRUE(*vm->inProgress);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // lambda that returns one.
    EXPECT_TRUE(waitForAnswer());
    return outcome;
  };

  auto stored = post(*unreviewed, 4.9);
  EXPECT_EQ(stored->calls, 1);
  EXPECT_TRUE(stored->value);
  EXPECT_FALSE(*vm->showError);
  // The order is loaded again to read the stored review, as the copy in orders still shows none.
  // The fraction is cut off, not rounded.
  vm->fetchOrderDetail(false, unreviewed->id);
  ASSERT_TRUE(waitForAnswer());
  EXPECT_EQ(vm->orderDetailModel->review.rating, 4) << "4.9 stars are sent as 4";
  EXPECT_EQ(vm->orderDetailModel->review.message, "Hot and on time.");

  // For the second review the copy still holds a rating of 0, so the refusal cannot come from
  // reading that copy.
  struct Refusal {
    const char* name;
    OrderModel order;
    double rating;
    const char* message;
  } refusals[] = {
      {"a second review", *unreviewed, 5, "This order has already been reviewed."},
      {"an order reviewed before", *reviewed, 5, "This order has already been reviewed."},
      {"an order not delivered", *failed, 3, "Only a delivered order can be reviewed."},
      {"no stars",
       *std::find_if(orders.begin(), orders.end(),
                     [&](const OrderModel& o) {
                       // The order reviewed above still looks unreviewed in the copy, so it is
                       // left out by its id. That leaves the rating as the only ground for
                       // refusal.
                       return o.status == "Delivered" && o.review.rating == 0 && o.id != unreviewed->id;
                     }),
       0.5, "The rating must be from 1 to 5."},
  };
  for (const auto& refusal : refusals) {
    auto outcome = post(refusal.order, refusal.rating);
    // A refusal does not call back with false; it does not call back at all, and shows itself only
    // through showError and its message.
    EXPECT_EQ(outcome->calls, 0) << refusal.name;
    EXPECT_TRUE(*vm->showError) << refusal.name;
    EXPECT_EQ(*vm->errorMessage, refusal.message) << refusal.name;
  }

  signUpOtherDiner();
  // Delivered and not yet reviewed, so the refusal can only be about whose order it is.
  OrderModel someoneElses = *std::find_if(orders.begin(), orders.end(), [&](const OrderModel& o) {
    return o.status == "Delivered" && o.review.rating == 0 && o.id != unreviewed->id;
  });
  auto outcome = post(someoneElses, 5);
  EXPECT_EQ(outcome->calls, 0);
  EXPECT_EQ(*vm->errorMessage, "We could not find that order.");
}

TEST_F(ProfileViewModelsTest, WithoutNetworkOrAfterTheSessionEndsAPageRequestEndsAndCanBeAskedAgain) {
  signInDemoDiner();
  paths->deliver(platform::net::PathStatus::unsatisfied);
  // The new network state reaches NetworkManager after a delay, so the fetch has to wait until it
  // is seen there.
  ASSERT_TRUE(runUntil([] { return !NetworkManager::shared().isSatisfied(); }));
  vm->fetchOrders(false);
  ASSERT_TRUE(waitForPage());
  EXPECT_EQ(*vm->errorMessage, "No Internet");
  EXPECT_FALSE(*vm->inProgress);

  paths->deliver(platform::net::PathStatus::satisfied);
  ASSERT_TRUE(runUntil([] { return NetworkManager::shared().isSatisfied(); }));
  scriptNext("orders/", 401, R"({"message":"Unauthenticated."})");
  vm->fetchOrders(false);
  ASSERT_TRUE(waitForPage());
  EXPECT_FALSE(*vm->inProgress);
  EXPECT_TRUE(*vm->showError);

  // The 401 answer ended the session, so the diner signs in again before the next load.
  signInDemoDiner();
  vm->fetchOrders(false);
  ASSERT_TRUE(waitForPage());
  // The same view model is used throughout. Had either failure left isAPICalling set, this fetch
  // would have been ignored and the list would be empty.
  EXPECT_EQ(vm->arrUpcomingOrder->size(), 3u) << "the instance asks again";
}

}  // namespace profile_view_models_orders_test
}  // namespace yumbora
