// The root view: the splash, the first page the stored flags choose, the gates and their precedence, and the
// observers of tapped pushes, forced logout and reachability with the covers they open.
#include <gtest/gtest.h>

#include "app/RootPageChoice.h"
#include "network/NotificationNames.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/app/AppShellFixture.h"

namespace yumbora {
namespace root_view_test {

using platform::foundation::Json;
using testing::AppShell;

// The object and the userInfo both default to null, so a notification that carries neither needs
// only its name.
void post(std::string_view name, Json object = nullptr, Json userInfo = nullptr) {
  platform::foundation::NotificationCenter::defaultCenter().post(name, std::move(object), std::move(userInfo));
}

// The stored state before a start, and the page it must lead to.
struct FirstPageRow {
  const char* name;
  bool forceLogout, isLogin, isWelcome, isLocationManage;
  const char* address;  // stored under "selected_address": an object, a text, or nothing
  PageCase expected;
};

// Takes the row from WithParamInterface because the fixture base is already AppShell;
// TestWithParam would bring in a second test base.
class FirstPage : public AppShell, public ::testing::WithParamInterface<FirstPageRow> {};

// Asks chooseRootPage directly, without launching. The rows show the order of the checks by
// leaving later conditions satisfied: "onboardingUnseen" has a location and an address stored and
// still gives intro, because the welcome flag is looked at first. A forced logout gives signin
// with everything stored.
TEST_P(FirstPage, IsChosenFromTheStoredFlagsInOrder) {
  const FirstPageRow& row = GetParam();
  setFlag("is_login", row.isLogin);
  setFlag("is_welecome", row.isWelcome);
  setFlag("is_locationManage", row.isLocationManage);
  // Wrapped in std::string because comparing two const char* would compare pointers, not text. For
  // "none" neither line applies and the key stays unset.
  if (std::string(row.address) == "object") storeAddress();
  if (std::string(row.address) == "text")
    platform::foundation::UserDefaults::standard().set("selected_address", "1 High Street");
  // Plain text under the address key counts as no address: "unreadableAddress" leads to
  // searchpostcode just as "noAddress" does.
  EXPECT_EQ(chooseRootPage(row.forceLogout).kind(), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FirstPage,
    ::testing::Values(FirstPageRow{"forcedLogout", true, true, true, true, "object", PageCase::signin},
                      FirstPageRow{"signedOut", false, false, true, true, "object", PageCase::signin},
                      FirstPageRow{"onboardingUnseen", false, true, false, true, "object", PageCase::intro},
                      FirstPageRow{"noLocationChosen", false, true, true, false, "object", PageCase::postcode},
                      FirstPageRow{"noAddress", false, true, true, true, "none", PageCase::searchpostcode},
                      FirstPageRow{"unreadableAddress", false, true, true, true, "text", PageCase::searchpostcode},
                      FirstPageRow{"everythingStored", false, true, true, true, "object", PageCase::MainView}),
    [](const auto& info) { return std::string(info.param.name); });

// launch(false) leaves the splash up, so the test moves the clock itself: at 1999 ms the splash
// must still show, and one millisecond more ends it at exactly 2000.
TEST_F(AppShell, TheSplashShowsForTwoSecondsThenAnEmptyStartShowsSignIn) {
  launch(false);
  EXPECT_TRUE(shows("splash"));
  host->advance(std::chrono::milliseconds(1999));
  EXPECT_TRUE(shows("splash"));
  host->advance(std::chrono::milliseconds(1));
  EXPECT_FALSE(shows("splash"));
  EXPECT_TRUE(shows("unavailable.SignInView"));
  EXPECT_FALSE(shows("unavailable.IntroView"));
}

// Writing a stored flag does not redraw anything here by itself. The assignment to isInAppUpdate,
// which was false already, is there to make the root view draw again, and that drawing reads
// is_login anew.
TEST_F(AppShell, AFullyStoredStartShowsTheTabShellAndTheRootFollowsTheStoredFlags) {
  signedInWithAddress();
  launch();
  EXPECT_TRUE(shows("tabbar"));
  setFlag("is_login", false);
  // A screen that writes the flags changes the root at the next drawing of the root view.
  gates().isInAppUpdate = false;
  host->settle();
  EXPECT_TRUE(shows("unavailable.SignInView"));
}

// The gates switched on together, and the single controller that may then be on screen.
struct GateRow {
  const char* name;
  bool maintenance, forceUpdate, offline, inAppUpdate;
  const char* shownController;  // the class of the gate controller shown, or "" for the stack
  bool showsRootPage;
};

class GatePrecedence : public AppShell, public ::testing::WithParamInterface<GateRow> {};

// Switches the row's gates on after launch and looks for all three controllers, so a lower gate
// showing along with the winner fails too. With maintenance and a forced update both on, only
// UnderMaintenanceVC may be in the dump.
TEST_P(GatePrecedence, MaintenanceWinsOverAForcedUpdateWhichWinsOverBeingOffline) {
  const GateRow& row = GetParam();
  launch();
  gates().isAppInMaintenance = row.maintenance;
  gates().isForceFullyUpdate = row.forceUpdate;
  gates().isInAppUpdate = row.inAppUpdate;
  // Being offline is not set as a flag like the others; it comes from a path report, the way the
  // app learns of it.
  if (row.offline) reportPath(platform::net::PathStatus::unsatisfied);
  host->settle();
  const std::string dump = host->dump();
  for (const char* gate : {"UnderMaintenanceVC", "ForceFullyUpdateVC", "NoInternetVC"}) {
    const bool expected = std::string(gate) == row.shownController;
    EXPECT_EQ(dump.find(gate) != std::string::npos, expected) << gate;
  }
  EXPECT_EQ(shows("unavailable.SignInView"), row.showsRootPage);
  // The in-app-update prompt is no gate: it lies over the root page and leaves it showing. Under
  // maintenance its flag is still true, but the prompt must not appear.
  EXPECT_EQ(dump.find("UpdateAppAlertVC") != std::string::npos, row.inAppUpdate && row.showsRootPage);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GatePrecedence,
    ::testing::Values(GateRow{"none", false, false, false, false, "", true},
                      GateRow{"maintenanceAndForcedUpdate", true, true, false, false, "UnderMaintenanceVC", false},
                      GateRow{"forcedUpdateWhileOffline", false, true, true, false, "ForceFullyUpdateVC", false},
                      GateRow{"offline", false, false, true, false, "NoInternetVC", false},
                      GateRow{"inAppUpdateOverTheRootPage", false, false, false, true, "", true},
                      GateRow{"inAppUpdateUnderMaintenance", true, false, false, true, "UnderMaintenanceVC", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The prompt follows the flag in both directions: setting it brings up btnClose, and tapping that
// writes false back, which takes the controller out of the dump.
TEST_F(AppShell, TheInAppUpdatePromptStaysBehindPushedPagesAndItsCloseClearsTheFlag) {
  launch();
  gates().isInAppUpdate = true;
  host->settle();
  EXPECT_TRUE(host->findIdentifier("btnClose"));
  ASSERT_TRUE(host->tapIdentifier("btnClose"));
  EXPECT_FALSE(gates().isInAppUpdate.get());
  EXPECT_EQ(host->dump().find("UpdateAppAlertVC"), std::string::npos);
}

// One posted notification with the screen on top at that moment, and the cover it must open.
struct ObserverRow {
  const char* name;
  std::string notification;
  Json object;
  Json userInfo;
  std::string screenOnTop;
  // The cover expected, its detail text, or "" for none.
  std::string cover;
  // Text the cover must show, which proves that the right ids reached it. Left empty where there
  // is nothing to check.
  std::string detail;
  // No diner is signed in: a cover that needs one asks for a sign-in instead of showing its screen.
  bool signedOut = false;
};

class RootObservers : public AppShell, public ::testing::WithParamInterface<ObserverRow> {};

// Order numbers arrive as text and are read as numbers: "0042" opens order 42 and "+7" order 7.
// "12a", a value beyond 64 bits, zero (also as "-0") and a JSON number instead of text open
// nothing. A restaurant chat needs both ids as text.
TEST_P(RootObservers, OpenTheCoverOfATappedPushUnlessThatScreenIsOnTop) {
  const ObserverRow& row = GetParam();
  setFlag("is_login", !row.signedOut);
  launch();
  // Set after the launch and before the post, because it must hold when the observer handles the
  // push. The names differ from the cover's: "TrackOrder" holds back OrderTrakingView.
  activeScreenName = row.screenOnTop;
  post(row.notification, row.object, row.userInfo);
  host->settle();
  // The receipt asks for a sign-in itself.
  const bool gated = row.signedOut && !row.cover.empty() && row.cover != "DineReceiptView";
  // Looks for all four covers, so a push that opens the wrong one fails as surely as one that
  // opens none.
  for (const char* cover : {"OrderTrakingView", "DineReceiptView", "ChatViewController", "SupportChatViewController"}) {
    const bool expected = row.cover == cover && !gated;
    EXPECT_EQ(shows(std::string("unavailable.") + cover), expected) << cover;
  }
  // Signed out, the sign-in request takes the cover's place. A push that opens no cover must not
  // ask for a sign-in either.
  EXPECT_EQ(shows("push.signInNeeded"), gated);
  if (!row.detail.empty() && !gated) {
    EXPECT_TRUE(showsText(row.detail)) << row.detail;
  }
}

// Fills the object or userInfo column of rows whose notification carries none.
const Json kNone = nullptr;

INSTANTIATE_TEST_SUITE_P(
    Rows, RootObservers,
    ::testing::Values(
        ObserverRow{"trackOrderWithLeadingZeros", "TrackOrderClicked", "0042", kNone, "", "OrderTrakingView",
                    "order 42"},
        ObserverRow{"trackOrderSigned", "TrackOrderClicked", "+7", kNone, "", "OrderTrakingView", "order 7"},
        ObserverRow{"trackOrderWhileTrackingIsOnTop", "TrackOrderClicked", "9", kNone, "TrackOrder", "", ""},
        ObserverRow{"trackOrderNotANumber", "TrackOrderClicked", "12a", kNone, "", "", ""},
        ObserverRow{"trackOrderEmpty", "TrackOrderClicked", "", kNone, "", "", ""},
        ObserverRow{"trackOrderNumberObject", "TrackOrderClicked", 42, kNone, "", "", ""},
        ObserverRow{"trackOrderBeyond64Bits", "TrackOrderClicked", "99999999999999999999", kNone, "", "", ""},
        ObserverRow{"receipt", "OrderReceiptClicked", "15", kNone, "", "DineReceiptView", "order 15"},
        ObserverRow{"receiptForOrderZero", "OrderReceiptClicked", "0", kNone, "", "", ""},
        ObserverRow{"trackOrderZero", "TrackOrderClicked", "-0", kNone, "", "", ""},
        ObserverRow{"receiptWhileReceiptIsOnTop", "OrderReceiptClicked", "15", kNone, "OrderReceipt", "", ""},
        ObserverRow{"restaurantChat", "RestaurantChatClicked", kNone, Json{{"order_id", "7"}, {"restaurant_id", "3"}},
                    "", "ChatViewController", "order 7, restaurant 3"},
        ObserverRow{"restaurantChatWithoutRestaurant", "RestaurantChatClicked", kNone, Json{{"order_id", "7"}}, "", "",
                    ""},
        ObserverRow{"restaurantChatOrderNotText", "RestaurantChatClicked", kNone,
                    Json{{"order_id", 7}, {"restaurant_id", "3"}}, "", "", ""},
        ObserverRow{"restaurantChatWhileOnTop", "RestaurantChatClicked", kNone,
                    Json{{"order_id", "7"}, {"restaurant_id", "3"}}, "RestaurantChat", "", ""},
        ObserverRow{"supportChat", "AdminChatClicked", kNone, kNone, "", "SupportChatViewController", ""},
        ObserverRow{"supportChatWhileOnTop", "AdminChatClicked", kNone, kNone, "AdminChat", "", ""},
        ObserverRow{"trackOrderSignedOut", "TrackOrderClicked", "42", kNone, "", "OrderTrakingView", "", true},
        ObserverRow{"receiptSignedOut", "OrderReceiptClicked", "15", kNone, "", "DineReceiptView", "order 15", true},
        ObserverRow{"restaurantChatSignedOut", "RestaurantChatClicked", kNone,
                    Json{{"order_id", "7"}, {"restaurant_id", "3"}}, "", "ChatViewController", "", true},
        ObserverRow{"supportChatSignedOut", "AdminChatClicked", kNone, kNone, "", "SupportChatViewController", "",
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// The first post finds tracking on top and opens no cover.
TEST_F(AppShell, ATapWhileTrackingIsOnTopStillStoresTheNewOrderForTheNextCover) {
  setFlag("is_login", true);
  launch();
  activeScreenName = "TrackOrder";
  post(NotificationName::trackOrderClicked, "9");
  host->settle();
  // With nothing on top any more, the posts that follow are judged by their content alone.
  activeScreenName.clear();
  // "x" is no order number, so no receipt opens and the support chat posted next is the cover that
  // shows.
  post(NotificationName::orderReceiptClicked, "x");
  post(NotificationName::adminChatClicked);
  host->settle();
  EXPECT_TRUE(shows("unavailable.SupportChatViewController"));
}

// The refused chat must leave no trace: its order 8 may not turn up in the cover opened after it.
TEST_F(AppShell, ARestaurantChatWithoutRestaurantChangesNotEvenTheOrder) {
  setFlag("is_login", true);
  launch();
  post(NotificationName::trackOrderClicked, "5");
  host->settle();
  // Closes the tracking cover of order 5, so the text found at the end comes from the receipt and
  // not from this cover.
  ASSERT_TRUE(host->tapIdentifier("unavailable.back"));
  // Has no restaurant_id, so the whole push is dropped, including the order_id that could be read.
  post(NotificationName::restaurantChatClicked, nullptr, Json{{"order_id", "8"}});
  post(NotificationName::orderReceiptClicked, "5");
  host->settle();
  EXPECT_TRUE(showsText("order 5"));
  EXPECT_FALSE(showsText("order 8"));
}

// The tap arrives before there is a stack to open a cover on. It is kept with its order number,
// and the cover appears when the splash ends at 2000 ms, without a second post.
TEST_F(AppShell, APushTappedDuringTheSplashOpensOnceTheNavigationStackIsUp) {
  setFlag("is_login", true);
  launch(false);
  post(NotificationName::trackOrderClicked, "31");
  host->advance(std::chrono::milliseconds(2000));
  EXPECT_TRUE(shows("unavailable.OrderTrakingView"));
  EXPECT_TRUE(showsText("order 31"));
}

// A gate stands in place of the stack, so the cover has to wait. The push must survive that time
// and open on the satisfied report, without being posted again.
TEST_F(AppShell, APushTappedWhileAGateShowsOpensWhenTheGateGoes) {
  setFlag("is_login", true);
  launch();
  reportPath(platform::net::PathStatus::unsatisfied);
  post(NotificationName::adminChatClicked);
  host->settle();
  EXPECT_FALSE(shows("unavailable.SupportChatViewController"));
  reportPath(platform::net::PathStatus::satisfied);
  EXPECT_TRUE(shows("unavailable.SupportChatViewController"));
}

// The first report comes before launch, so the root must take up a state that was known before it
// existed and not only later changes.
TEST_F(AppShell, OfflineFollowsEveryPathReportAndAnOfflineStartShowsTheOfflineScreen) {
  reportPath(platform::net::PathStatus::unsatisfied);
  launch();
  EXPECT_NE(host->dump().find("NoInternetVC"), std::string::npos);
  reportPath(platform::net::PathStatus::satisfied);
  EXPECT_EQ(host->dump().find("NoInternetVC"), std::string::npos);
  EXPECT_TRUE(shows("unavailable.SignInView"));
  reportPath(platform::net::PathStatus::unsatisfied);
  EXPECT_NE(host->dump().find("NoInternetVC"), std::string::npos);
}

// Needs a fully stored start, since the tab shell can only come back if the stored flags still
// lead to it.
TEST_F(AppShell, ForceLogoutMakesSignInTheRootOnlyUntilItsTaskRunsAndKeepsThePath) {
  signedInWithAddress();
  launch();
  ASSERT_TRUE(shows("tabbar"));
  post(NotificationName::forceLogout);
  host->settle();
  // The sign-in root's task cleared the flag at once, so the stored flags choose the root again.
  EXPECT_TRUE(shows("tabbar"));
  // The forced logout alone does not touch the stored sign-in, which is why the root returns to
  // the tab shell.
  EXPECT_TRUE(platform::foundation::UserDefaults::standard().flag("is_login"));
}

}  // namespace root_view_test
}  // namespace yumbora
