/*
 * Drives the notifications list and the preferences screen against the test service, from taps to
 * what is drawn, stored and held by the service. The fixture signs a diner in before each test and
 * stores the record the preferences screen reads. Tests then script, hold or refuse the service's
 * answers, show a screen and wait for it to settle. Three copies of the preferences matter
 * throughout: the switches drawn, the user record in StoredValues and the service's own record,
 * and the tests check which of them a given action may change.
 */
#include <gtest/gtest.h>

#include "network/StoredValues.h"
#include "notifications/NotificationSettingView.h"
#include "notifications/NotificationView.h"
#include "platform/net/PathMonitor.h"
#include "platform/ui/views/Controls.h"
#include "tests/support/ScreenTest.h"

namespace yumbora::testing {
namespace notification_screens_test {

using platform::foundation::Json;

// The helpers fall into three kinds: those that read or write the stored record, one that asks the
// service directly, and those that find, read or tap what the screen shows.
class NotificationScreensTest : public ScreenTest {
protected:
  NotificationScreensTest() : ScreenTest("yumbora-notifications") {}

  void SetUp() override {
    ScreenTest::SetUp();
    // A fatal assertion only leaves the function it is in, so a failed base set-up would otherwise
    // run on into the sign-in.
    if (HasFatalFailure()) return;
    signIn();
  }

  // Signs in and keeps the user record the service answered, as the sign-in screen does.
  void signIn() {
    auto user = sendSignIn(Json{
        {"username", "diner@yumbora.test"}, {"password", "demo-diner-1"}, {"device_name", "iOS"}, {"role_id", "5"}});
    ASSERT_TRUE(user);
    storeSignedIn(*user);
    StoredValues::setUserData(*user);
    diner = user->id;
  }

  // The diner's record as the service holds it now.
  UserModel serviceRecord() {
    // Turns the asynchronous request into a plain call. The callback hands its result to the main
    // queue, and runUntil waits until that block has run. The record is captured by value because
    // the callback's parameter is gone by then. An answer without a record comes back as a blank
    // UserModel.
    bool done = false;
    std::optional<UserModel> user;
    APIManager().requestBuilder<UserModel>(Json::object(), std::nullopt, {}, AppConstants::apiBase() + "users/me",
                                           HTTPMethod::GET, BodyType::formURLEncoded, false,
                                           [&](std::string, std::optional<UserModel> record, std::optional<Json>) {
                                             platform::foundation::DispatchQueue::main().async([&, record] {
                                               user = record;
                                               done = true;
                                             });
                                           });
    EXPECT_TRUE(runUntil([&] { return done; }));
    return user.value_or(UserModel{});
  }
  static std::array<std::int64_t, 7> codesOf(const UserModel& user) { return notificationPreferences(user); }
  static std::array<std::int64_t, 7> allSeven(std::int64_t code) { return {code, code, code, code, code, code, code}; }

  // Changes only the record stored on the device; the service keeps the codes it had. Tests rely
  // on that difference to tell whether a screen has sent a save. Starting from the stored record
  // keeps its other fields as they were.
  void storePreferences(std::array<std::int64_t, 7> values) {
    auto user = StoredValues::userData().value_or(UserModel{});
    user.orderPlace = values[0];
    user.orderAccept = values[1];
    user.orderReject = values[2];
    user.orderDelivered = values[3];
    user.bookTable = values[4];
    user.bookStatus = values[5];
    user.importantUpdate = values[6];
    StoredValues::setUserData(user);
  }

  // A new window for each screen shown, so no state of the one before carries over.
  void showFresh(platform::ui::AnyView screen) {
    host = std::make_unique<platform::ui::TestHost>();
    controllers = std::make_unique<platform::ui::ControllerWindow>();
    show(std::move(screen));
  }

  // Searches depth first and returns the first toggle, since the node that carries the identifier
  // may only wrap it. Null means there is none in the whole subtree.
  static const platform::ui::ToggleView* toggleUnder(const platform::ui::Node& node) {
    if (auto* toggle = dynamic_cast<const platform::ui::ToggleView*>(node.primitive())) return toggle;
    for (const auto& child : node.children())
      if (auto* toggle = toggleUnder(*child)) return toggle;
    return nullptr;
  }

  // Reads the toggles as drawn, not the stored codes, in the order push, sms, email. A missing
  // toggle fails the test and counts as off, so the remaining switches are still read.
  ChannelSwitches shownSwitches() const {
    auto on = [&](const std::string& id) {
      auto* node = host->findIdentifier(id + ".switch");
      auto* toggle = node ? toggleUnder(*node) : nullptr;
      EXPECT_TRUE(toggle) << id;
      return toggle && toggle->isOn().get();
    };
    return {on("notificationSettings.push"), on("notificationSettings.sms"), on("notificationSettings.email")};
  }

  // Taps a row of the list, scrolling the list to it first.
  bool tapInList(const std::string& identifier) {
    // Each round finds the row and the list afresh, because scrolling moves the frames. The limit
    // ends the search with false when the row never comes fully into view, instead of looping for
    // ever.
    for (int step = 0; step < 16; ++step) {
      auto* row = host->findIdentifier(identifier);
      auto* list = host->findIdentifier("notifications.list");
      if (!row || !list) return false;
      const auto shown = list->drawnFrame(), at = row->drawnFrame();
      // The whole row must lie inside the list, so that the tap does not land on something
      // covering a row cut off at an edge.
      if (at.minY() >= shown.minY() && at.maxY() <= shown.maxY()) return host->tapIdentifier(identifier);
      // The list's scroll view is the tallest one (the sections scroll sideways above it).
      platform::ui::Node* scroller = nullptr;
      for (auto* found : host->findAllType("ScrollView"))
        if (!scroller || found->frame().height() > scroller->frame().height()) scroller = found;
      // Steps up when the row starts above the list's top edge, otherwise down.
      host->scroll(scroller, {0, at.minY() < shown.minY() ? -200.0 : 200.0});
      host->settle();
    }
    return false;
  }

  std::size_t rowCount() const { return countWithPrefix("notification.row."); }
  // Null means the path is empty, so the tap opened nothing.
  const Page* lastPage() const { return coordinator->path.get().empty() ? nullptr : &coordinator->path.get().back(); }

  // The signed-in diner's id, which forms the address of the preferences save that a test scripts
  // to fail.
  std::int64_t diner = 0;
};

TEST_F(NotificationScreensTest, TheCentreListsTheDinersNotificationsUnderEachSection) {
  show(platform::ui::AnyView(NotificationView()));
  ASSERT_TRUE(waitForText("Recent"));
  EXPECT_FALSE(shows("notifications.loading"));
  struct Case {
    std::string section;
    std::size_t rows;
    bool empty;
  };
  // Order, Reservation and Chat add up to 9 of the 11 rows, so at least two rows appear under All
  // alone. All comes round again at the end to show that choosing a section drops nothing from the
  // list for good.
  for (const auto& c : {Case{"All", 11, false}, Case{"Order", 4, false}, Case{"Reservation", 3, false},
                        Case{"Chat", 2, false}, Case{"All", 11, false}}) {
    // Tapped in its middle, wherever the last choice left the strip.
    ASSERT_TRUE(host->tapIdentifier("notifications.section." + c.section)) << c.section;
    settle();
    // The chosen chip is scrolled whole into the strip, however far along it sits, and no other chip's middle
    // leaves it.
    const double width = host->tree().root()->frame().maxX();
    const auto chip = host->findIdentifier("notifications.section." + c.section)->drawnFrame();
    // Half a point of slack on either side allows for rounding in the layout.
    EXPECT_GE(chip.minX(), -0.5) << c.section;
    EXPECT_LE(chip.maxX(), width + 0.5) << c.section;
    // The next round taps a chip in its middle, so a middle outside the window would put that
    // section out of reach.
    for (const auto& other : notificationSections()) {
      const auto middle = host->findIdentifier("notifications.section." + other)->drawnFrame().center().x;
      EXPECT_GT(middle, 0) << other << " after " << c.section;
      EXPECT_LT(middle, width) << other << " after " << c.section;
    }
    EXPECT_EQ(rowCount(), c.rows) << c.section;
    EXPECT_EQ(shows("notifications.empty"), c.empty) << c.section;
    EXPECT_EQ(showsText("Recent"), !c.empty) << c.section;
  }
  EXPECT_TRUE(showsText("12/16/2026")) << "the newest row's date";
}

TEST_F(NotificationScreensTest, ATappedRowOpensWhatItsTitleNames) {
  show(platform::ui::AnyView(NotificationView()));
  ASSERT_TRUE(waitForText("Recent"));
  // An empty page stands for a row whose tap must leave the path empty.
  struct Case {
    std::int64_t row;
    std::optional<PageCase> opens;
  };
  for (const auto& c : {Case{1, PageCase::dinereceipt}, Case{4, PageCase::myorder},
                        Case{6, PageCase::reservationrestaurantview}, Case{8, std::nullopt}, Case{10, std::nullopt}}) {
    // Clears the page the previous row opened, so that lastPage can only report this tap.
    coordinator->path = {};
    settle();
    ASSERT_TRUE(tapInList("notification.row." + std::to_string(c.row))) << c.row;
    if (!c.opens) {
      EXPECT_EQ(lastPage(), nullptr) << c.row;
      continue;
    }
    ASSERT_NE(lastPage(), nullptr) << c.row;
    EXPECT_EQ(lastPage()->kind(), *c.opens) << c.row;
    if (const auto* receipt = lastPage()->as<page::DineReceipt>()) {
      EXPECT_EQ(receipt->orderId, 5045);
    }
  }
}

TEST_F(NotificationScreensTest, AFailedLoadEndsTheOverlayWithItsMessageAndLeavesBackReachable) {
  struct Case {
    std::string name;
    std::function<void()> arrange;
    std::string message;
  };
  // The failures are kept as functions so that each is arranged just before its own screen opens.
  // The first answers with status 200 but the wrong shape, so its message comes from the view
  // model and not from the service.
  const std::vector<Case> cases{
      {"an object where the list belongs",
       [&] { script("system-notifications", 200, R"({"message":"ok","data":[]})"); },
       NotificationViewModel::kUnreadableList},
      {"a refusal with its message", [&] { script("system-notifications", 500, R"({"message":"Server down."})"); },
       "Server down."},
      {"no network", [&] { reportNetwork(platform::net::PathStatus::unsatisfied); }, "No Internet"},
  };
  for (const auto& c : cases) {
    c.arrange();
    settle();
    // The failure has to be in place first, since the screen asks for its list as it appears.
    showFresh(platform::ui::AnyView(NotificationView()));
    ASSERT_TRUE(waitForText(c.message)) << c.name;
    EXPECT_FALSE(shows("notifications.loading")) << c.name;
    // Behind the alert the list says it could not load, never that the diner has no notifications.
    EXPECT_TRUE(shows("notifications.loadFailed")) << c.name;
    EXPECT_FALSE(shows("notifications.empty")) << c.name;
    ASSERT_TRUE(host->tapText("Ok")) << c.name;
    settle();
    EXPECT_FALSE(showsText(c.message)) << c.name;
    // Closing the alert must not clear the failed state, or the retry button would go with it.
    EXPECT_TRUE(shows("notifications.loadFailed")) << c.name;
    // Both causes are undone whichever case is running, so the retry meets a working service and
    // network.
    service->testScript().clear("system-notifications");
    reportNetwork(platform::net::PathStatus::satisfied);
    settle();
    ASSERT_TRUE(tapShown("notifications.retry")) << c.name;
    ASSERT_TRUE(waitForText("Recent")) << c.name;
    EXPECT_EQ(rowCount(), 11u) << c.name;
    EXPECT_FALSE(shows("notifications.loadFailed")) << c.name;
  }
}

TEST_F(NotificationScreensTest, WhileTheListLoadsBackStaysWithinReach) {
  // An empty list lets the end of loading be seen as the empty message, which must not show while
  // the answer is still held.
  standin::ScriptedAnswer none;
  none.body = "[]";
  service->testScript().set("system-notifications", none);
  // The answer waits until the screen has been looked at.
  service->testScript().hold("system-notifications");
  show(platform::ui::AnyView(NotificationView()));
  host->settle();
  auto* overlay = host->findIdentifier("notifications.loading");
  auto* back = host->findIdentifier("header.back");
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(back, nullptr);
  // The button's centre is the point compared, so an overlay that merely touches the header's edge
  // does not fail the test.
  EXPECT_FALSE(overlay->drawnFrame().contains(back->drawnFrame().center())) << "the overlay leaves the header free";
  EXPECT_FALSE(showsText("Recent"));
  EXPECT_FALSE(shows("notifications.empty"));
  service->testScript().release("system-notifications");
  ASSERT_TRUE(waitFor("notifications.empty"));
  EXPECT_FALSE(shows("notifications.loading"));
}

TEST_F(NotificationScreensTest, OpeningThePreferencesShowsTheHighestStoredCodeAndSavesNothing) {
  // Signed out, the screen loads the stored record without refreshing it from the service meanwhile.
  platform::foundation::UserDefaults::standard().set(StoredKey::isLogin, false);
  // Mixed codes 3 and 5 show as 5, that is push and email. Code 8 is out of range and leaves all
  // three switches off.
  struct Case {
    std::array<std::int64_t, 7> stored;
    ChannelSwitches shown;
  };
  for (const auto& c : {Case{allSeven(0), {false, false, false}}, Case{allSeven(1), {true, false, false}},
                        Case{allSeven(2), {false, true, false}}, Case{allSeven(3), {true, true, false}},
                        Case{allSeven(4), {false, false, true}}, Case{allSeven(5), {true, false, true}},
                        Case{allSeven(6), {false, true, true}}, Case{allSeven(7), {true, true, true}},
                        Case{{3, 5, 0, 0, 0, 0, 0}, {true, false, true}}, Case{allSeven(8), {false, false, false}}}) {
    storePreferences(c.stored);
    showFresh(platform::ui::AnyView(NotificationSettingView()));
    settle();
    EXPECT_EQ(shownSwitches(), c.shown) << c.stored[0] << "," << c.stored[1];
  }
  platform::foundation::UserDefaults::standard().set(StoredKey::isLogin, true);
  // The stored record went through codes 0 to 8 above, while the service was never told. A save
  // sent by opening the screen would have replaced the 1s.
  EXPECT_EQ(codesOf(serviceRecord()), allSeven(1)) << "the seed's codes, untouched by opening the screen";
}

TEST_F(NotificationScreensTest, EachFlipSavesTheSwitchesCodeForAllSevenAndTheAnswerIsStored) {
  storePreferences(allSeven(1));
  show(platform::ui::AnyView(NotificationSettingView()));
  settle();
  struct Flip {
    std::string row;
    std::int64_t saved;
  };
  // Starting from 1, push alone: email adds 4 and gives 5, push takes 1 away and leaves 4, sms
  // adds 2 for 6, and sms again goes back to 4.
  for (const auto& flip : {Flip{"email", 5}, Flip{"push", 4}, Flip{"sms", 6}, Flip{"sms", 4}}) {
    ASSERT_TRUE(host->tapIdentifier("notificationSettings." + flip.row + ".switch")) << flip.row;
    // The save is answered later, so the test waits for the stored record to change before it
    // compares all seven codes in both places.
    ASSERT_TRUE(runUntil([&] { return codesOf(StoredValues::userData().value_or(UserModel{}))[0] == flip.saved; }))
        << flip.row;
    EXPECT_EQ(codesOf(serviceRecord()), allSeven(flip.saved)) << flip.row;
    EXPECT_EQ(codesOf(*StoredValues::userData()), allSeven(flip.saved)) << flip.row;
  }
  EXPECT_EQ(shownSwitches(), (ChannelSwitches{false, false, true}));
}

// The profile read the screen starts as it appears may bring the codes from before a flip and arrive after the
// flip's save: the saved codes stay stored.
TEST_F(NotificationScreensTest, AProfileReadAnsweredAfterASaveLeavesTheSavedCodesStored) {
  storePreferences(allSeven(1));
  standin::ScriptedAnswer before;
  // Taken before the address is scripted and held, because serviceRecord reads the same address
  // and would otherwise wait on the held answer. The body therefore carries the codes from before
  // the flip.
  before.body = encodeRecord(serviceRecord()).dump();
  before.times = 1;
  service->testScript().set("users/me", before);
  service->testScript().hold("users/me");
  // Created after the serviceRecord call above, whose own request to the same address must not
  // satisfy the wait below.
  platform::foundation::LogCapture log;
  show(platform::ui::AnyView(NotificationSettingView()));
  settle();
  ASSERT_TRUE(host->tapIdentifier("notificationSettings.email.switch"));
  // The save has to finish while the profile read is still held; this fixes the order the test is
  // about. The code is 1 for push plus 4 for email.
  ASSERT_TRUE(runUntil([&] { return codesOf(StoredValues::userData().value_or(UserModel{}))[0] == 5; }));
  service->testScript().release("users/me");
  // The read's answer is logged as its handling begins; settling lets that handling finish.
  ASSERT_TRUE(runUntil([&] { return log.contains("users/me"); }));
  settle();
  // Had the late answer been stored whole, the codes would be back at 1.
  EXPECT_EQ(codesOf(*StoredValues::userData()), allSeven(5));
  EXPECT_EQ(shownSwitches(), (ChannelSwitches{true, false, true}));
}

TEST_F(NotificationScreensTest, ATapBesideASwitchSavesTheUnchangedSwitches) {
  storePreferences(allSeven(3));
  show(platform::ui::AnyView(NotificationSettingView()));
  settle();
  auto* row = host->findIdentifier("notificationSettings.email");
  ASSERT_NE(row, nullptr);
  // At the row's top edge: the switch answers taps up to 44 pt about its middle, which leaves the row's edge.
  ASSERT_TRUE(host->tap(platform::ui::Point{row->drawnFrame().midX(), row->drawnFrame().minY() + 1}));
  // The service starts with 1 for all seven, so finding 3 there proves that the tap sent a save,
  // although no switch moved.
  ASSERT_TRUE(runUntil([&] { return codesOf(serviceRecord()) == allSeven(3); }));
  EXPECT_EQ(shownSwitches(), (ChannelSwitches{true, true, false}));
}

TEST_F(NotificationScreensTest, ARefusedSavePutsTheSwitchBackAndShowsTheMessage) {
  storePreferences(allSeven(1));
  show(platform::ui::AnyView(NotificationSettingView()));
  settle();
  // Scripts the address of the save itself, the diner's own record, and not the profile read at
  // users/me.
  script("users/" + std::to_string(diner), 422, R"({"message":"We could not save your preferences."})");
  ASSERT_TRUE(host->tapIdentifier("notificationSettings.sms.switch"));
  ASSERT_TRUE(waitForText("We could not save your preferences."));
  // The flip would have made the code 1 + 2 = 3. After the refusal both the drawn switches and the
  // stored record must say 1 again.
  EXPECT_EQ(shownSwitches(), (ChannelSwitches{true, false, false}));
  EXPECT_EQ(codesOf(*StoredValues::userData()), allSeven(1));
}

TEST_F(NotificationScreensTest, NothingIsSentWhileSignedOut) {
  storePreferences(allSeven(1));
  platform::foundation::UserDefaults::standard().set(StoredKey::isLogin, false);
  show(platform::ui::AnyView(NotificationSettingView()));
  settle();
  ASSERT_TRUE(host->tapIdentifier("notificationSettings.email.switch"));
  settle();
  // The switch still moves on the screen, to what would be code 5. Only the service's record,
  // still 1, shows that nothing was sent.
  EXPECT_EQ(shownSwitches(), (ChannelSwitches{true, false, true}));
  platform::foundation::UserDefaults::standard().set(StoredKey::isLogin, true);
  EXPECT_EQ(codesOf(serviceRecord()), allSeven(1));
}

}  // namespace notification_screens_test
}  // namespace yumbora::testing
