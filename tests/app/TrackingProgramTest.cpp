// A placed order followed through the real program: the stand-in moves it on with pushes, and the tracking
// screen follows it to Delivered, also after a restart.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <random>

#include "tests/app/AppProcess.h"
#include "tests/app/DemoDiner.h"

namespace yumbora {
namespace tracking_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;
using testing::signInAsTheDemoDiner;

// The demo diner's order that the seed holds as placed and not yet accepted.
constexpr const char* kOrderId = "5046";

// One folder serves all three runs of the test, so what an earlier run stored is there for the
// next.
struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-tracking-program-") {}
};

// Each run names its own error log, which keeps the lines awaited in one run apart from those of
// another.
std::unique_ptr<AppProcess> startApp(const TempFolder& folder, const std::string& errorName) {
  return testing::startHeadlessApp(YUMBORA_APP_PROGRAM, folder.path, errorName);
}

// The app does the waiting and answers when the value appears or its timeout passes. The outer
// limit is 30 seconds longer, 60 for the default 30, so that a failed wait still comes back as an
// answer. No answer at all also counts as failure.
bool waitFor(AppProcess& app, const char* key, const std::string& value, double seconds = 30) {
  auto answer = app.command(Json{{"command", "wait"}, {key, value}, {"timeout", seconds}},
                            std::chrono::seconds(int(seconds) + 30));
  return answer && (*answer)["ok"] == true;
}

// True only if the app accepts the command and then exits with code 0, so a crash while shutting
// down fails the test too.
bool quit(AppProcess& app) {
  auto answer = app.command(Json{{"command", "quit"}});
  return answer && (*answer)["ok"] == true && app.waitForExit() == 0;
}

// The restaurant's till moves the order on; the stand-in pushes the change to the diner's device.
int moveOrder(const std::string& serviceUrl, const std::string& status) {
  httplib::Client client(serviceUrl);
  client.set_read_timeout(10, 0);
  auto result = client.Post("/test-mode/order-status", httplib::Params{{"order_id", kOrderId}, {"status", status}});
  // 0 means that no HTTP response came back. It can't be mistaken for a status, so the checks for
  // 200 fail as they should.
  return result ? result->status : 0;
}

const Json kHome = {{"id", 1},
                    {"title", "Home"},
                    {"address", "1 High Street"},
                    {"zipcode", "YB1 2AB"},
                    {"latitude", "51.5"},
                    {"longitude", "-0.1"}};

TEST(TrackingProgram, ThePlacedOrderIsFollowedToDeliveredAndReopensWithItsCurrentStatusAfterARestart) {
  TempFolder folder;
  {
    auto app = startApp(folder, "first.log");
    ASSERT_TRUE(app->isRunning());
    // The service address and the device token are known only once the program is running, so both
    // are read from its error output before signing in.
    auto serviceUrl = app->awaitErrorLine("yumbora: embedded service on ");
    ASSERT_TRUE(serviceUrl);
    auto token = app->awaitErrorLine("FCM registration token: ");
    ASSERT_TRUE(token);
    signInAsTheDemoDiner(folder.path, *serviceUrl, *token, kHome);
    // The sign-in must be finished and the program gone before the next start: the second run goes
    // straight to the tab bar and has no sign-in step of its own.
    ASSERT_TRUE(quit(*app));
  }
  {
    auto app = startApp(folder, "second.log");
    ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
    // Asked for again, because the order has to be moved on the service that belongs to this
    // process, not the one from the first run.
    auto serviceUrl = app->awaitErrorLine("yumbora: embedded service on ");
    ASSERT_TRUE(serviceUrl);

    ASSERT_EQ(moveOrder(*serviceUrl, "Pending"), 200);
    // The push arrives some time after the service has answered, so the notification must be
    // waited for before it can be opened.
    auto shown =
        app->command(Json{{"command", "wait"}, {"notification", true}, {"timeout", 30}}, std::chrono::seconds(60));
    ASSERT_TRUE(shown && (*shown)["ok"] == true);
    auto opened = app->command(Json{{"command", "open-notification"}});
    ASSERT_TRUE(opened && (*opened)["ok"] == true);
    ASSERT_TRUE(waitFor(*app, "identifier", "OrderTrakingView"));
    EXPECT_TRUE(waitFor(*app, "text", "Waiting for restaurant to accept order"));
    EXPECT_TRUE(waitFor(*app, "identifier", "tracking.step.0.reached"));
    // Pending reaches only the first step; checking that the next one is unreached shows that the
    // steps are not simply all lit.
    EXPECT_TRUE(waitFor(*app, "identifier", "tracking.step.1.unreached"));

    struct Step {
      const char* status;
      const char* reached;
      const char* text;
    };
    // The tracking screen stays open through the loop and must follow the pushes by itself.
    // Waiting and Driver Accepted both stand at step 2, so reaching that step can't tell them
    // apart; for Driver Accepted the test also checks that step 3 is still unreached.
    for (const auto& step : {Step{"Accepted", "tracking.step.1.reached", "Estimated Delivery Time"},
                             Step{"Waiting", "tracking.step.2.reached", "Estimated Delivery Time"},
                             Step{"Driver Accepted", "tracking.step.2.reached", "Estimated Delivery Time"},
                             Step{"Delivered", "tracking.step.3.reached", "Enjoy your food!"}}) {
      SCOPED_TRACE(step.status);
      ASSERT_EQ(moveOrder(*serviceUrl, step.status), 200);
      // A 200 says only that the service took the change. The screen catches up later, so these
      // checks wait instead of reading once.
      EXPECT_TRUE(waitFor(*app, "identifier", step.reached));
      EXPECT_TRUE(waitFor(*app, "text", step.text));
      if (std::string(step.status) == "Driver Accepted")
        EXPECT_TRUE(waitFor(*app, "identifier", "tracking.step.3.unreached")) << "on the way, not yet delivered";
    }
    EXPECT_TRUE(waitFor(*app, "identifier", "tracking.review"));
    ASSERT_TRUE(quit(*app));
  }
  {
    // A push tapped after the restart that still names an earlier status: the screen shows the order as the
    // service has it now.
    auto app = startApp(folder, "third.log");
    ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
    // With "tap" set, this one command takes the place of the separate wait and open used in the
    // second run.
    auto tapped = app->command(
        Json{{"command", "push"},
             {"payload", {{"data", {{"order_id", kOrderId}, {"type", "order"}, {"order_status", "Accepted"}}}}},
             {"tap", true}});
    ASSERT_TRUE(tapped && (*tapped)["ok"] == true);
    ASSERT_TRUE(waitFor(*app, "identifier", "OrderTrakingView"));
    // This is the text that Delivered gave before. A screen that took its status from the
    // payload's Accepted would show "Estimated Delivery Time" and stop at step 1.
    EXPECT_TRUE(waitFor(*app, "text", "Enjoy your food!"));
    EXPECT_TRUE(waitFor(*app, "identifier", "tracking.statusCard.AppGreenColor"));
    EXPECT_TRUE(waitFor(*app, "identifier", "tracking.step.3.reached"));
    ASSERT_TRUE(quit(*app));
  }
}

}  // namespace tracking_program_test
}  // namespace yumbora
