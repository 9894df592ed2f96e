/*
 * Drives the order tracking screen through scripted service answers and checks what it shows,
 * where its buttons lead and when it reloads. A test scripts an order with `answerOrder` before
 * `open` asks for it, then reads the screen by identifiers and texts. Scripting the same id again
 * changes nothing on screen until a pull or an `OrderNotification` post makes it reload. Reloads
 * take time to finish, so the tests wait with `settle`, `runUntil` or `waitUntilLoaded` before
 * judging the result. Each test has order ids of its own, which keeps scripted answers apart.
 */
#include <gtest/gtest.h>

#include "TrackingFixture.h"
#include "addresses/LocationManager.h"
#include "app/AppGlobals.h"
#include "network/StoredValues.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/location/LocationDevice.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/views/Text.h"

namespace yumbora::testing {
namespace tracking_screen_test {

using platform::foundation::Json;

// An order as the service answers it, with two lines, a note, and every charge.
Json sampleOrder(std::int64_t id, const std::string& status, const std::string& type) {
  // The amounts fit together, so change them as a set. The lines make 18 + 2 = 20, the subtotal;
  // 20 + 0.5 + 2.5 + 1 gives the grand total of 24, and the 0.5 of charity on top gives the 24.50
  // expected on screen. Quantities 2 and 1 give the "3 Items" text. The second line leaves out the
  // optional keys, so an order with partly filled lines is covered by every test that opens this
  // one.
  return Json{{"id", id},
              {"order_number", std::to_string(id)},
              {"status", status},
              {"order_type", type},
              {"failed_reason", "Closed early"},
              {"preparation", "18:45"},
              {"order_description", "Ring twice"},
              {"delivery_time", "18:45"},
              {"address", "9 Oak Road"},
              {"order_sub_total", 20},
              {"service_charge", 0.5},
              {"delivery_charge", 2.5},
              {"driver_tip", 1},
              {"voucher_amount", 0},
              {"charity_amount", 0.5},
              {"tax_amount", 0},
              {"order_grand_total", 24},
              {"wallet_amount", 0},
              {"payment_method", "Stripe"},
              {"order_point", "24"},
              {"card_view", {{"id", 12}, {"card_number", "**** 4242"}}},
              {"cart_view", Json::array({{{"id", 1},
                                          {"quantity", 2},
                                          {"menu_name", "Margherita"},
                                          {"subaddons_name", "Olives"},
                                          {"varaint", "Large"},
                                          {"total_price", 18},
                                          {"created", "2024-03-02T18:05:00.000Z"}},
                                         {{"id", 2}, {"quantity", 1}, {"menu_name", "Chips"}, {"total_price", 2}}})},
              {"restaurant",
               {{"id", 10},
                {"restaurant_name", "Pizza Yard"},
                {"contact_address", "1 Mill Lane & Co"},
                {"sourcelatitude", "53.80"},
                {"sourcelongitude", "-1.55"}}}};
}

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
struct TrackingScreen : TrackingTest {};

TEST_F(TrackingScreen, EachStatusAndOrderTypeShowsItsHeaderTimelineAndReviewEntry) {
  struct Case {
    const char* status;
    const char* type;
    const char* header;  // identifier of the status section
    // Null when no timeline may show; the loop then looks for the rejection text instead.
    const char* timeline;
    // Number of timeline steps expected to be marked as reached.
    int reached;
    bool review;
  };
  // A waiting and a delivered pickup both reach three steps, so only the header colour and the
  // review entry tell them apart.
  const Case cases[] = {
      {"Pending", "delivery", "tracking.statusCard.primaryBlue", "tracking.timeline.delivery", 1, false},
      {"Accepted", "delivery", "tracking.statusCard.primaryBlue", "tracking.timeline.delivery", 2, false},
      {"Driver Accepted", "delivery", "tracking.statusCard.primaryBlue", "tracking.timeline.delivery", 3, false},
      {"Delivered", "delivery", "tracking.statusCard.AppGreenColor", "tracking.timeline.delivery", 4, true},
      {"Waiting", "pickup", "tracking.statusCard.primaryBlue", "tracking.timeline.collection", 3, false},
      {"Delivered", "pickup", "tracking.statusCard.AppGreenColor", "tracking.timeline.collection", 3, true},
      {"Failed", "delivery", "tracking.rejected", nullptr, 0, false},
  };
  std::int64_t id = 7000;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.status) + " / " + c.type);
    // A new id for each case, 7001 to 7007, so no case can pass on the order scripted for the one
    // before it.
    ++id;
    answerOrder(id, sampleOrder(id, c.status, c.type));
    open(id);
    EXPECT_TRUE(shows(c.header));
    EXPECT_EQ(shows("tracking.review"), c.review);
    if (c.timeline) {
      EXPECT_TRUE(shows(c.timeline));
      // Reached steps are counted as all step identifiers less the unreached ones. With four steps
      // of which 2 and 3 are unreached, as for an accepted delivery, that is 4 - 1 - 1 = 2. A step
      // missing from the shorter timeline simply subtracts 0. The cast gives both sides of the
      // comparison the same unsigned type.
      EXPECT_EQ(countWithPrefix("tracking.step.") - countWithPrefix("tracking.step.0.unreached") -
                    countWithPrefix("tracking.step.1.unreached") - countWithPrefix("tracking.step.2.unreached") -
                    countWithPrefix("tracking.step.3.unreached"),
                static_cast<std::size_t>(c.reached));
    } else {
      EXPECT_FALSE(shows("tracking.timeline.delivery") || shows("tracking.timeline.collection"));
      // The reason is the order's `failed_reason`, which the sample carries for every status.
      EXPECT_TRUE(showsText("Order Rejected Due to Closed early"));
    }
    EXPECT_TRUE(showsText("Ring twice")) << "the note card";
    EXPECT_TRUE(showsText("\u00a324.50")) << "the summary's total";
  }
}

TEST_F(TrackingScreen, TheUnfoldedDetailsShowLinesRowsTotalPointsAndPaymentWithOneTotal) {
  answerOrder(7100, sampleOrder(7100, "Accepted", "delivery"));
  open(7100);
  EXPECT_FALSE(shows("tracking.details"));
  EXPECT_TRUE(showsText("View Order"));
  EXPECT_TRUE(showsText("3 Items"));
  // The day comes from the first line's `created`, as the order has no date of its own. The time
  // is not the 18:05 of that stamp but the order's 18:45. The trailing space belongs to the
  // expected text.
  EXPECT_TRUE(showsText("02nd Mar 2024 | 18:45 "));
  tapIdentifier("tracking.toggleItems");
  ASSERT_TRUE(shows("tracking.details"));
  EXPECT_TRUE(showsText("Hide"));
  for (const char* text :
       {"Margherita", "Addons", "Olives", "Variant", "Large", "\u00a318.00", "Chips", "Subtotal", "Service Fees",
        "Delivery fee", "Driver tip", "Gratuity", "You will earn 24 points", "Card No: **** 4242 was charged"})
    EXPECT_TRUE(showsText(text)) << text;
  // `voucher_amount` and `tax_amount` are 0 in the sample, and a zero charge gets no row.
  for (const char* absent : {"Discount", "Tax"}) EXPECT_FALSE(shows(std::string("tracking.row.") + absent)) << absent;
  EXPECT_TRUE(shows("tracking.row.Total"));
  tapIdentifier("tracking.toggleItems");
  EXPECT_FALSE(shows("tracking.details"));
}

TEST_F(TrackingScreen, APushAboutThisOrderReloadsItAndOneAboutAnotherChangesNothing) {
  answerOrder(7200, sampleOrder(7200, "Pending", "delivery"));
  open(7200);
  EXPECT_EQ(activeScreenName, "TrackOrder");
  EXPECT_TRUE(showsText("Waiting for restaurant to accept order"));

  // Scripted before the foreign pushes are posted: if one of them did cause a reload, the accepted
  // order would replace the waiting text and the loop would fail.
  answerOrder(7200, sampleOrder(7200, "Accepted", "delivery"));
  auto& centre = platform::foundation::NotificationCenter::defaultCenter();
  // Another order's id as text and as a number, text that is no number, empty text and null: none
  // of them may match 7200 or break the handler.
  for (const Json& other : {Json("7201"), Json("abc"), Json(""), Json(nullptr), Json(7201)}) {
    centre.post("OrderNotification", other);
    settle();
    EXPECT_FALSE(shows("tracking.loading")) << other.dump();
    EXPECT_TRUE(showsText("Waiting for restaurant to accept order")) << other.dump();
  }
  centre.post("OrderNotification", Json("7200"));
  // The reload ends some time after the post, so the screen is settled and looked at again until
  // the new status text appears.
  ASSERT_TRUE(runUntil([&] {
    host->settle();
    return showsText("Estimated Delivery Time");
  }));
  EXPECT_TRUE(showsText("18:45"));
}

TEST_F(TrackingScreen, OpenedFromAPushTheOrdersOwnRestaurantFillsSummaryAddressAndHelp) {
  answerOrder(7300, sampleOrder(7300, "Waiting", "pickup"));
  open(7300);
  EXPECT_TRUE(showsText("Pizza Yard"));
  EXPECT_TRUE(showsText("1 Mill Lane & Co")) << "the collection address is the restaurant's";
  EXPECT_TRUE(shows("tracking.map"));

  // The opener, the location objects and the user defaults are shared by the whole process. They
  // are reset first so that the empty list and the prompt count of 1 can only come from the tap
  // below.
  auto& opener = platform::services::ExternalOpener::shared();
  opener.forgetOpened();
  platform::location::LocationDevice::shared().reset();
  LocationManager::resetShared();
  ASSERT_TRUE(tapShown("tracking.openInMaps"));
  EXPECT_TRUE(opener.opened().empty()) << "no current address: nothing opens";
  EXPECT_EQ(platform::location::LocationDevice::shared().promptCount(), 1) << "the location is asked for instead";
  EXPECT_TRUE(LocationManager::shared().hasAskForPermission);
  EXPECT_EQ(LocationManager::shared().manager->desiredAccuracy, platform::location::kLocationAccuracyBest);
  // With a current address stored, the same button now has a starting point and must open exactly
  // one link.
  platform::foundation::UserDefaults::standard().set(
      StoredKey::currentAddress, Json{{"id", 1}, {"zipcode", "LS1"}, {"latitude", "52.58"}, {"longitude", "-1.98"}});
  ASSERT_NE(StoredValues::currentAddress(), nullptr);
  EXPECT_TRUE(tapShown("tracking.openInMaps"));
  ASSERT_EQ(opener.opened().size(), 1u);
  // The start is the stored address's coordinates and the destination is the restaurant's address
  // as text. The ampersand must become %26, or the query would end the destination at "1 Mill Lane
  // ".
  EXPECT_EQ(opener.opened()[0], "http://" + opener.mapsSite() + "/?saddr=52.58,-1.98&daddr=1%20Mill%20Lane%20%26%20Co");

  ASSERT_TRUE(tapShown("tracking.help"));
  // Asserted first because `back()` on an empty path is undefined.
  ASSERT_FALSE(coordinator->path.get().empty());
  const auto* chat = coordinator->path.get().back().as<page::ChatView>();
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->restaurantId, "10");
  EXPECT_EQ(chat->orderId, 7300);

  scrollToTop();
  ASSERT_TRUE(tapShown("tracking.logo"));
  const auto* menu = coordinator->path.get().back().as<page::ExploreMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->id, 10);
}

// The tracking screen as the navigation root raises it for a tapped push: a full-screen cover.
struct TrackingCoverHost : platform::ui::View<TrackingCoverHost> {
  // Starts true, so the cover is up as soon as the host is shown; closing it goes through the
  // binding.
  platform::ui::State<bool> shown{true};
  platform::ui::AnyView body() const {
    return platform::ui::AnyView(platform::ui::Text("Below the cover")).fullScreenCover(shown.binding(), [] {
      // The id must be the one the test scripts with `answerOrder`.
      return platform::ui::AnyView(OrderTrakingView({}, 7600, 4, 0, false));
    });
  }
};

TEST_F(TrackingScreen, BackClosesTheCoverOrFromTheOrderFlowReturnsToTheTabs) {
  answerOrder(7600, sampleOrder(7600, "Accepted", "delivery"));
  open(7600, {}, true);
  // The order's road as the checkout leaves it over the root's tab shell.
  coordinator->path = std::vector<Page>{Page::plain(PageCase::basketCheckoutView), Page::plain(PageCase::checkoutView),
                                        Page::orderComfiramationView(7600, {}, true)};
  tapIdentifier("header.back");
  EXPECT_TRUE(coordinator->path.get().empty()) << "back on the one tab shell, no second shell over the road";

  // The second half shows the same order inside a cover, with the same coordinator, so a page
  // pushed by mistake would show in its path.
  host->show(controllers->root(platform::ui::AnyView(TrackingCoverHost{}).environmentObject(coordinator)));
  ASSERT_TRUE(waitUntilLoaded());
  // Read before the tap, so that the check at the end compares against the path as it stood with
  // the cover up.
  const auto pages = coordinator->path.get().size();
  tapIdentifier("header.back");
  EXPECT_TRUE(runUntil([&] {
    host->settle();
    return !shows("OrderTrakingView");
  })) << "the cover closes";
  EXPECT_TRUE(showsText("Below the cover"));
  EXPECT_EQ(coordinator->path.get().size(), pages) << "nothing is pushed";
}

TEST_F(TrackingScreen, APullReloadsTheOrder) {
  answerOrder(7500, sampleOrder(7500, "Accepted", "delivery"));
  open(7500);
  EXPECT_TRUE(shows("tracking.step.2.unreached"));
  // The new answer is scripted only after the first load, so step 2 can turn to reached only
  // through the pull.
  answerOrder(7500, sampleOrder(7500, "Waiting", "delivery"));
  // A downward drag of 200 from the middle of the screen, with x unchanged.
  ASSERT_TRUE(host->drag({195, 400}, {195, 600}));
  ASSERT_TRUE(runUntil([&] {
    host->settle();
    return shows("tracking.step.2.reached");
  }));
}

TEST_F(TrackingScreen, AFailedReloadKeepsTheOrderShown) {
  answerOrder(7400, sampleOrder(7400, "Accepted", "delivery"));
  open(7400, {}, true);
  // Replaces the good answer, so the reload started by the next post gets a 500.
  service->testScript().set("orders/7400", {.status = 500, .body = R"({"message":"down"})"});
  platform::foundation::NotificationCenter::defaultCenter().post("OrderNotification", Json("7400"));
  // Lets the post take effect first; otherwise the wait below could be satisfied by the load that
  // had already finished.
  settle();
  ASSERT_TRUE(waitUntilLoaded());
  EXPECT_TRUE(showsText("Estimated Delivery Time"));
  EXPECT_TRUE(showsText("Pizza Yard"));
}

}  // namespace tracking_screen_test
}  // namespace yumbora::testing
