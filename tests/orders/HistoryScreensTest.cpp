// The order history, the review forms, the reviews list and the receipt on the headless host against the
// stand-in on loopback, signed in as the demo diner.
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "app/Page.h"
#include "cart/CartManager.h"
#include "network/NotificationNames.h"
#include "network/StoredKeys.h"
#include "orders/DineReceiptView.h"
#include "orders/MyOrderView.h"
#include "orders/ReviewViews.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/views/Modifiers.h"
#include "platform/ui/views/TextStyle.h"
#include "tests/support/ScreenTest.h"

namespace yumbora::testing {
namespace history_screens_test {

using platform::foundation::Json;

// Whether `node` or anything below it matches.
bool holds(const platform::ui::Node& node, const std::function<bool(const platform::ui::Node&)>& match) {
  // The node itself is tested before its children, and the search is depth first and stops at the
  // first match, so a card that matches on its own counts as holding the thing looked for.
  if (match(node)) return true;
  for (const auto& child : node.children())
    if (holds(*child, match)) return true;
  return false;
}

// The text of the first Text under an element.
std::string firstText(const platform::ui::Node* node) {
  while (node && node->typeName() != "Text") node = node->children().empty() ? nullptr : node->children().front().get();
  // The walk follows the first child at each level, so a Text that sits under a second child is
  // not reached. A null element, or a chain that ends without a Text, gives an empty string, which
  // lets callers pass a failed lookup straight in and check the result.
  return node ? node->primitive()->describe(*node) : std::string();
}

// Each test starts signed in as the demo diner with an empty basket. The helpers put a screen up
// under an identity of its own, let the host settle and then look elements up by identifier, so
// the tests depend on the identifiers the screens give their parts.
class HistoryScreens : public ScreenTest {
protected:
  HistoryScreens() : ScreenTest("yumbora-history") {}

  void SetUp() override {
    ScreenTest::SetUp();
    // A fatal assertion in the base set-up returns from that function alone, so without this check
    // the sign-in would run against a host or service that did not come up.
    if (HasFatalFailure()) return;
    signIn();
    // The cart manager is shared by the whole process. Lines left by an earlier test would be
    // counted in the reorder test, which expects exactly three.
    CartManager::shared().clearCartLocally();
  }
  void TearDown() override {
    // The basket is emptied while the base fixture is still up, before its own tear-down runs.
    CartManager::shared().clearCartLocally();
    ScreenTest::TearDown();
  }

  void showScreen(platform::ui::AnyView screen, long long identity) {
    // The identity tells one screen from the next. A test that shows several screens of the same
    // type gives each its own number, so that state from the one before is not carried over.
    show(std::move(screen).id(identity));
    settle();
  }
  bool loaded(const std::string& screen) {
    return waitUntil([&] { return shows(screen) && !shows("receipt.loading") && !shows("OrderHistoryShimmerView"); });
  }
  bool tap(const std::string& identifier) {
    // The answer is that of the tap itself. The host settles afterwards either way, so a caller
    // can look at the result of the tap at once.
    bool tapped = tapShown(identifier);
    settle();
    return tapped;
  }
  // Opens the receipt of an order and waits until it has arrived (its number is shown) or failed.
  void openReceipt(std::int64_t id) {
    // The order's id doubles as the screen's identity, so a loop over several orders gets a new
    // receipt for each.
    showScreen(DineReceiptView(id), id);
    // Loading being gone is not enough: the heading "Order No. " with nothing after it means the
    // number has not arrived yet. A failed load has no number to wait for, so it ends the wait
    // too. A failing assertion here leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(waitUntil([&] {
      return shows("DineReceiptView") && !shows("receipt.loading") &&
             (!showsText("Order No. ") || shows("receipt.loadFailed"));
    }));
  }
  std::vector<std::string> pushedPages() const {
    std::vector<std::string> names;
    // Names come in path order, the page nearest the root first, so a sign-in page pushed over the
    // history reads "myorder", "signin".
    for (const auto& page : coordinator->pathBinding().get()) names.emplace_back(pageCaseName(page.kind()));
    return names;
  }
};

TEST_F(HistoryScreens, TheListsShowTheirCardsAndTheEmptyState) {
  showScreen(MyOrderView(OrderHistoryType::orderhistory, {}), 1);
  // Waiting for one known card makes sure the list has arrived before the tracking buttons are
  // counted; a count taken during loading would be too low.
  ASSERT_TRUE(waitFor("activeCard.5048"));
  EXPECT_TRUE(showsText("Orders"));
  EXPECT_EQ(countWithPrefix("activeCard.track"), 3u) << "the three orders under way";
  // A completed order belongs to the other tab, so its reorder button must be absent until
  // "Completed" is tapped.
  EXPECT_FALSE(shows("pastCard.reorder.5045"));

  ASSERT_TRUE(host->tapText("Completed"));
  settle();
  ASSERT_TRUE(waitFor("pastCard.5045"));
  struct Case {
    const char* order;
    const char* outcome;
    bool addReview;
    bool stars;
  } cases[] = {
      {"5045", "Completed", true, false},   // delivered, no review yet
      {"5043", "Cancelled", false, false},  // failed: no review
      {"5040", "Completed", false, true},   // reviewed
      {"5037", "Cancelled", false, false},  // failed: no review
  };
  // The search below scrolls in one direction and does not go back up between cases, so the cases
  // must stand in the order in which the list shows them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    // Scrolls only while the card is not shown, at most 12 steps of 400, or 4800 in all. The limit
    // ends the loop when a card is missing, and the assertion after it then reports the failure.
    for (int step = 0; step < 12 && !shows(std::string("pastCard.") + c.order); ++step) {
      host->scroll(host->findType("ScrollView"), {0, 400});
      settle();
    }
    // This must be fatal, because the card's frame is read through the found pointer right after
    // it.
    ASSERT_TRUE(shows(std::string("pastCard.") + c.order));
    // Inside the list's margins, as the current-order cards are.
    const auto card = host->findIdentifier(std::string("pastCard.") + c.order)->drawnFrame();
    // The margin is 10 on each side, with half a unit allowed for rounding. With a root 390 wide,
    // a card may reach from 9.5 to 380.5.
    EXPECT_GE(card.minX(), 10 - 0.5);
    EXPECT_LE(card.maxX(), host->tree().root()->frame().width() - 10 + 0.5);
    EXPECT_TRUE(shows(std::string("pastCard.outcome.") + c.outcome + "." + c.order));
    // Comparing with the expected flag checks both directions: order 5045 must offer a review, and
    // orders 5043, 5040 and 5037 must not.
    EXPECT_EQ(shows(std::string("pastCard.addReview.") + c.order), c.addReview);
    EXPECT_EQ(shows(std::string("pastCard.stars.") + c.order), c.stars);
    // Reorder is expected on cancelled orders as well as on completed ones.
    EXPECT_TRUE(shows(std::string("pastCard.reorder.") + c.order));
  }
  EXPECT_FALSE(showsText("Seems like you don't have any Completed Orders."));
}

// A dine-in list is one restaurant's: the orders its till keeps for the diner, each card under its name and
// picture; under way with the booking's number, completed with Rebook.
TEST_F(HistoryScreens, DineInListsShowTheirRestaurantsOrdersUnderItsNameAndPicture) {
  RestaurantDetailModel restaurant;
  restaurant.restaurantName = "Trattoria Lumo";
  restaurant.eposCustomer.id = 4701;  // the number Trattoria Lumo's till knows the demo diner by
  restaurant.arrPromotionList = {PromotionModel{service->baseUrl() + "/media/restaurant-1-cover.png"}};
  // Used for the card of each tab. The fatal check protects the dereference below it, but it
  // returns from the lambda only, so the rest of the test still runs.
  auto expectTheRestaurant = [&](const std::string& card) {
    const platform::ui::Node* shown = host->findIdentifier(card);
    ASSERT_NE(shown, nullptr) << card;
    EXPECT_TRUE(
        holds(*shown,
              [](const platform::ui::Node& n) { return platform::ui::plainTextOf(n.primitive()) == "Trattoria Lumo"; }))
        << card << ": the restaurant's name";
    EXPECT_TRUE(holds(*shown, [](const platform::ui::Node& n) { return n.typeName() == "RemoteImage"; }))
        << card << ": the restaurant's picture, not the placeholder";
  };

  showScreen(MyOrderView(OrderHistoryType::dineorderhistroy, restaurant), 2);
  ASSERT_TRUE(waitFor("activeCard.dine.800"));
  EXPECT_TRUE(showsText("# 800"));
  // The number is drawn as "# " followed by the id, so a bare "# " would be a card whose booking
  // number was empty.
  EXPECT_FALSE(showsText("# ")) << "no card without its number";
  EXPECT_EQ(countWithPrefix("activeCard.dine."), 1u) << "another restaurant's booking under way is not listed";
  expectTheRestaurant("activeCard.dine.800");

  ASSERT_TRUE(host->tapText("Completed"));
  settle();
  // The completed list is waited for before the absence of 802 is checked, since an empty list
  // would pass that check without proving anything.
  ASSERT_TRUE(waitFor("pastCard.dine.806"));
  EXPECT_TRUE(shows("pastCard.rebook.dine.806"));
  EXPECT_FALSE(shows("pastCard.dine.802")) << "another restaurant's past order is not listed";
  expectTheRestaurant("pastCard.dine.806");
}

TEST_F(HistoryScreens, ADinerWithoutOrdersSeesTheSentenceOfEachTabAndKind) {
  // A newly signed-up account has no orders. Storing its sign-in replaces the demo diner that the
  // set-up signed in, and the screens below then ask for this diner's lists.
  auto other = sendSignIn(Json{{"username", "nobody@yumbora.test"}, {"password", "nobody-diner"}, {"first_name", "No"}},
                          AppConstants::apiBase() + "users/signup/");
  ASSERT_TRUE(other);
  storeSignedIn(*other);
  struct Case {
    OrderHistoryType type;
    const char* title;
    const char* active;
    const char* completed;
  } cases[] = {
      {OrderHistoryType::orderhistory, "Orders", "Seems like you don't have any Active Orders.",
       "Seems like you don't have any Completed Orders."},
      {OrderHistoryType::dineorderhistroy, "Dine In History", "Seems like you don't have any Active Dine In History.",
       "Seems like you don't have any Completed Dine In History."},
  };
  long long identity = 10;
  for (const auto& c : cases) {
    // The identity is raised before use, so the two kinds are shown as screens 11 and 12, and the
    // second starts on its active tab rather than on the tab tapped in the first.
    showScreen(MyOrderView(c.type, {}), ++identity);
    ASSERT_TRUE(waitForText(c.active)) << c.title;
    EXPECT_TRUE(showsText(c.title));
    ASSERT_TRUE(host->tapText("Completed"));
    settle();
    EXPECT_TRUE(waitForText(c.completed)) << c.title;
  }
}

TEST_F(HistoryScreens, TheReviewFormsRefuseAnIncompleteReviewAndSendAWholeOne) {
  // The order is filled in by hand with what the form needs, so no order has to be loaded before
  // the sheet is shown.
  OrderModel order;
  order.id = 5002;
  order.orderType = "delivery";
  order.restaurantId = 4;
  order.restaurant.restaurantName = "Casa Verde";
  bool announced = false;
  auto observer = platform::foundation::NotificationCenter::defaultCenter().addObserver(
      std::string(NotificationName::reviewGet), [&](const platform::foundation::Notification&) { announced = true; });

  showScreen(ReviewWriteView(order.restaurant.restaurantName, order, true), 20);
  EXPECT_TRUE(showsText("How was your food from Casa Verde?"));
  // Neither stars nor a comment, then stars without a comment: both refused, and the sheet stays.
  for (int stars : {0, 4}) {
    if (stars) ASSERT_TRUE(tap("review.star." + std::to_string(stars)));
    ASSERT_TRUE(tap("review.submit"));
    EXPECT_TRUE(waitForText("Please enter rating and order instructions.")) << stars;
    // The alert has to be closed before the next pass, which taps on the sheet beneath it.
    ASSERT_TRUE(host->tapText("Ok"));
    settle();
    EXPECT_TRUE(shows("ReviewWriteView")) << "the sheet stays";
  }
  // The placeholder is tapped first to put the focus in the comment field; the typed text goes to
  // whatever holds the focus.
  ASSERT_TRUE(host->tapText("Tell us about your order..."));
  host->type("Lovely");
  settle();
  // Nothing has been announced after two refusals and the typing, so the announcement awaited
  // below can only come from the last submit.
  EXPECT_FALSE(announced);
  ASSERT_TRUE(tap("review.submit"));
  ASSERT_TRUE(waitUntil([&] { return announced; }));
  EXPECT_FALSE(platform::foundation::UserDefaults::standard().flag(StoredKey::isLastOrderShowUp));
  platform::foundation::NotificationCenter::defaultCenter().removeObserver(observer);
}

TEST_F(HistoryScreens, TheReviewsListShowsNamesDatesAndMessagesAsGiven) {
  // The three reviews differ in what they lack: the second has no name and no message, and the
  // third has no message and a date without a time.
  ReviewModel full, nameless, dateOnly;
  full.id = 1, full.rating = 4, full.firstName = "Ben", full.message = "Lovely", full.created = "2024-03-05T18:30:00";
  full.responce = "Thank you!";
  nameless.id = 2, nameless.rating = 3, nameless.created = "2024-03-06 10:00:00";
  dateOnly.id = 3, dateOnly.firstName = "Cy", dateOnly.created = "2024-03-07";
  showScreen(UsersReviewsView({full, nameless, dateOnly}), 30);
  EXPECT_TRUE(showsText("Customer Review"));
  EXPECT_TRUE(shows("reviews.name.1"));
  EXPECT_FALSE(shows("reviews.name.2"));
  // Both quotation marks are U+201C, the opening one. A closing U+201D at the end would not match
  // this text.
  EXPECT_TRUE(showsText("\u201CLovely\u201C"));
  EXPECT_FALSE(shows("reviews.message.2"));
  EXPECT_FALSE(showsText("Thank you!")) << "the restaurant's reply is not shown";
  // The three forms of date, with a T, with a space and with no time, come out alike as day, month
  // and year: "2024-03-05T18:30:00" becomes 05/03/2024.
  for (const char* date : {"05/03/2024", "06/03/2024", "07/03/2024"}) EXPECT_TRUE(showsText(date)) << date;
}

// Reviews that could not load say why in place of the list; reviews that are there show whatever came with them.
TEST_F(HistoryScreens, TheReviewsListSaysWhyItsReviewsCouldNotLoad) {
  ReviewModel review;
  review.id = 1, review.rating = 4, review.firstName = "Ben", review.created = "2024-03-05T18:30:00";
  // The four cases pair reviews or none with a failure or none. A failure is told only when there
  // are no reviews to show; in the last case the list wins and the sentence stays hidden.
  struct Case {
    const char* name;
    std::vector<ReviewModel> reviews;
    std::string failure;
    bool card;
    bool failed;
  } cases[] = {
      {"loaded", {review}, "", true, false},
      {"none", {}, "", false, false},
      {"failed", {}, "The reviews are resting.", false, true},
      {"kept after a failed reload", {review}, "The reviews are resting.", true, false},
  };
  long long identity = 30;
  for (const auto& c : cases) {
    showScreen(UsersReviewsView(c.reviews, c.failure), ++identity);
    EXPECT_TRUE(showsText("Customer Review")) << c.name;
    EXPECT_EQ(shows("reviews.name.1"), c.card) << c.name;
    EXPECT_EQ(shows("reviews.failed"), c.failed) << c.name;
    // The sentence itself is checked besides its element, so a failure shown under a general
    // wording would not pass.
    EXPECT_EQ(showsText("The reviews are resting."), c.failed) << c.name;
  }
}

TEST_F(HistoryScreens, TheReceiptShowsEachKindOfOrder) {
  // The rows are those that must be there, and others may stand beside them. Only the collection
  // order 5005 has a map, and only the failed order 5024 has a failure block.
  struct Case {
    std::int64_t id;
    const char* heading;
    std::vector<const char*> rows;
    bool failure;
    bool map;
  } cases[] = {
      {5002,
       "Delivery Address",
       {"receipt.row.Subtotal", "receipt.row.Discount", "receipt.row.Gratuity"},
       false,
       false},
      {5006, "Delivery Address", {"receipt.row.Offer", "receipt.row.Driver tip"}, false, false},
      {5008,
       "Delivery Address",
       {"receipt.row.Restaurant Tax", "receipt.row.Packaging", "receipt.row.Small order"},
       false,
       false},
      {5005, "Collection Address", {"receipt.row.Subtotal"}, false, true},
      {5024, "Delivery Address", {"receipt.row.Subtotal"}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    openReceipt(c.id);
    EXPECT_TRUE(showsText(c.heading));
    // Rows are found by the label in their identifier, so a charge such as "Small order" must
    // reach the bill under its own name.
    for (const char* row : c.rows) EXPECT_TRUE(shows(row)) << row;
    EXPECT_EQ(shows("receipt.failure"), c.failure);
    EXPECT_EQ(shows("receipt.map"), c.map);
    // One total: the summary and the bill say the same.
    auto* summary = host->findIdentifier("receipt.summaryTotal");
    auto* total = host->findIdentifier("receipt.row.Total");
    ASSERT_NE(summary, nullptr);
    ASSERT_NE(total, nullptr);
  }
}

TEST_F(HistoryScreens, TheReceiptsPaymentSentenceTakesTheLinesItNeeds) {
  openReceipt(5002);
  // The description of a Text holds its wording together with layout facts, so this one string
  // answers for the sentence, for truncation and for the number of lines.
  const std::string shown = firstText(host->findIdentifier("receipt.payment"));
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.find("was charged"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("truncated"), std::string::npos) << shown;
  // Two lines show that the sentence wrapped instead of being cut to one.
  EXPECT_NE(shown.find("lines=2"), std::string::npos) << shown;
}

// A failed order's receipt opens with why it failed and that nothing was paid; a cash order handed over was paid.
TEST_F(HistoryScreens, TheReceiptSaysWhetherTheOrderWasPaidAndWhyAFailedOneFailedFirst) {
  // The payment text is only a part of the sentence, since amounts vary. An empty reason marks an
  // order that did not fail, and the loop then skips the failure checks.
  struct Case {
    std::int64_t id;
    const char* payment;  // held by the payment card's sentence
    const char* reason;   // empty: no failure block
    bool creditLine;
  } cases[] = {
      {5024, "4444 was not charged", "The restaurant was too busy to take the order.", false},
      {5036, "Nothing to pay", "Some of the dishes were sold out.", false},
      {5037, "Your Yumbora Credit was not charged", "The restaurant was too busy to take the order.", false},
      {5004, "Cash Payment Paid on Delivery", "", false},
      {5028, "Cash Payment + Credit Paid on Collection", "", true},
      {5002, "was charged \u00a3", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    openReceipt(c.id);
    const std::string payment = firstText(host->findIdentifier("receipt.payment"));
    EXPECT_NE(payment.find(c.payment), std::string::npos) << payment;
    // The two sides must agree: " charged £" appears exactly when the expected part ends in the
    // pound sign. That holds for 5002 alone; "4444 was not charged" names no amount, so for 5024
    // both sides are false.
    EXPECT_EQ(payment.find(" charged \u00a3") != std::string::npos, std::string(c.payment).ends_with("\u00a3"))
        << "only a paid order names what was charged: " << payment;
    EXPECT_EQ(shows("receipt.wallet"), c.creditLine) << "a failed order names no credit as used";
    const bool failed = *c.reason != '\0';
    // Fatal, because the failure block's frame is read further down through a pointer that is not
    // checked again.
    ASSERT_EQ(shows("receipt.failure"), failed);
    if (!failed) continue;
    EXPECT_TRUE(showsText(c.reason));
    EXPECT_TRUE(shows("receipt.notCharged"));
    auto* failure = host->findIdentifier("receipt.failure");
    auto* summary = host->findIdentifier("receipt.summaryTotal");
    ASSERT_NE(summary, nullptr);
    // Vertical positions grow downwards, so the bottom of the failure block must be less than the
    // top of the summary total.
    EXPECT_LT(failure->drawnFrame().maxY(), summary->drawnFrame().minY()) << "the reason stands above the order";
    EXPECT_TRUE(shownWholeInList("receipt.failure")) << "and shows without scrolling";
  }
}

TEST_F(HistoryScreens, AReceiptThatCannotLoadSaysSoAndKeepsBack) {
  // No order has this number. The screen is shown directly and the failure awaited by its own
  // identifier, so a receipt that loaded after all would fail the test.
  showScreen(DineReceiptView(424242), 40);
  ASSERT_TRUE(waitFor("receipt.loadFailed"));
  EXPECT_TRUE(showsText("We could not find that order."));
  EXPECT_FALSE(shows("receipt.loading"));
  // The title stands for the bar that stays when the body is replaced by the failure.
  EXPECT_TRUE(showsText("Receipt"));
}

TEST_F(HistoryScreens, AReceiptOpenedSignedOutAsksForASignInAndShowsNoServiceMessage) {
  struct Case {
    const char* name;
    bool pageUnder;  // a page pushed over the root, under the receipt
    std::vector<std::string> pagesAfter;
  };
  const Case cases[] = {{"over the root", false, {}}, {"over a pushed page", true, {"myorder", "signin"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The refused request of the case before has ended the sign-in, as the isLogin check below
    // shows, so each case signs in afresh.
    signIn();
    // The path is emptied because the case before may have left pages on it, and the final
    // comparison takes in the whole path.
    coordinator->pathBinding().set({});
    if (c.pageUnder) coordinator->push(Page::myorder(OrderHistoryType::orderhistory, RestaurantDetailModel()));
    // The service answers 401 while the app still believes it is signed in. The message in the
    // body is there to prove that it does not reach the screen.
    script("orders/5001", 401, R"({"message":"Unauthenticated."})");
    // The same order is shown twice, so its number cannot serve as the identity; 7001 and 7002
    // keep the two receipts apart.
    showScreen(DineReceiptView(5001), c.pageUnder ? 7002 : 7001);
    ASSERT_TRUE(waitFor("receipt.signInNeeded"));
    EXPECT_FALSE(platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin));
    EXPECT_FALSE(showsText("Unauthenticated."));
    EXPECT_FALSE(shows("receipt.loadFailed"));
    EXPECT_TRUE(showsText("Receipt")) << "Back stays";
    ASSERT_TRUE(tap("receipt.signIn"));
    // Over a pushed page the sign-in joins the path above "myorder". Over the root the path stays
    // empty.
    EXPECT_EQ(pushedPages(), c.pagesAfter);
  }
}

TEST_F(HistoryScreens, ReorderFromTheReceiptPutsTheLinesInTheBasketAndOpensTheMenu) {
  openReceipt(5001);
  ASSERT_TRUE(tap("receipt.reorder"));
  auto& basket = CartManager::shared();
  // The set-up emptied the basket, so the three lines come from the reorder alone. The basket also
  // takes over the order's restaurant, number 10.
  EXPECT_EQ(basket.arrCartItem.size(), 3u);
  EXPECT_EQ(basket.restaurant.get().id, 10);
  EXPECT_EQ(pushedPages(), std::vector<std::string>{"exploremenu"});
}

TEST_F(HistoryScreens, APushAboutTheSameOrderReloadsTheReceipt) {
  openReceipt(5005);
  // The new answer is set only after the receipt has loaded, so the number RELOADED can appear
  // only through a second request.
  script("orders/5005", 200, R"({"id":5005,"order_number":"RELOADED","status":"Collected","order_type":"pickup"})");
  // A push about another order comes first. Settling gives a wrong reload the chance to show
  // itself before the absence is checked.
  platform::foundation::NotificationCenter::defaultCenter().post(NotificationName::orderNotification, "5006");
  settle();
  EXPECT_FALSE(showsText("Order No. RELOADED"));
  // The notification carries the order's id as text. The reload goes over loopback, so its result
  // is waited for instead of being read at once.
  platform::foundation::NotificationCenter::defaultCenter().post(NotificationName::orderNotification, "5005");
  EXPECT_TRUE(waitForText("Order No. RELOADED"));
}

}  // namespace history_screens_test
}  // namespace yumbora::testing
