// The gates in front of the app through the real program: a start without a network and the network coming back,
// the network lost and found while the app runs, maintenance, a forced update and its end, an in-app update the
// store offers, and a push the diner taps while the app is still starting. The device's network path is the
// program's scripted one ($YUMBORA_NETWORK and the automation's "network" command).
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cstdlib>

#include "tests/program/ProgramSteps.h"
#include "tests/program/StandInClient.h"

namespace yumbora {
namespace gates_flow_program_test {

using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;

// The program started with its network path scripted, `online` or not.
std::unique_ptr<AppProcess> startWithNetwork(const std::filesystem::path& folder, const std::string& log, bool online) {
  ::setenv("YUMBORA_NETWORK", online ? "online" : "offline", 1);
  auto app = startApp(folder, log);
  ::unsetenv("YUMBORA_NETWORK");
  return app;
}

bool setNetwork(AppProcess& app, bool online) {
  return answeredOk(app.command(Json{{"command", "network"}, {"online", online}}));
}

// The push tokens the stand-in's push service has registered.
Json registeredDevices(const std::string& serviceUrl) {
  auto client = standInClient(serviceUrl);
  auto result = client.Get("/test-mode/push/devices");
  if (!result || result->status != 200) return Json();
  return Json::parse(result->body, nullptr, false).value("tokens", Json::array());
}

TEST(GatesFlowProgram, OfflineAtStartAndBackMaintenanceForcedAndInAppUpdatesAndAPushTappedWhileStarting) {
  testing::ProgramFolder folder("yumbora-gates-flow-");
  {
    SCOPED_TRACE("no network at the start");
    auto app = startWithNetwork(folder.path, "offline.log", false);
    auto url = serviceUrlOf(*app);
    ASSERT_TRUE(url);
    ASSERT_TRUE(waitFor(*app, "text", "No Internet Connection"));
    EXPECT_FALSE(isShown(*app, "identifier", "SignInView"));
    // The device asks the push service for nothing while it has no network.
    EXPECT_EQ(app->awaitErrorLine("Error fetching FCM registration token: "),
              "The Internet connection appears to be offline.");
    EXPECT_EQ(registeredDevices(*url), Json::array());
    auto refused = app->command(Json{{"command", "network"}, {"online", "soon"}});
    ASSERT_TRUE(refused);
    EXPECT_EQ((*refused)["ok"], false) << "a garbled network line is refused";

    ASSERT_TRUE(setNetwork(*app, true));
    ASSERT_TRUE(waitGone(*app, "text", "No Internet Connection"));
    ASSERT_TRUE(waitFor(*app, "identifier", "SignInView"));
    auto token = app->awaitErrorLine("FCM registration token: ");
    ASSERT_TRUE(token) << app->errorTail();
    auto devices = registeredDevices(*url);
    EXPECT_NE(std::find(devices.begin(), devices.end(), Json(*token)), devices.end()) << devices.dump();
    ASSERT_TRUE(testing::quitAndExit(*app));
  }
  {
    SCOPED_TRACE("the store's newer version, maintenance, a forced update, and the network lost while running");
    auto app = startWithNetwork(folder.path, "running.log", true);
    auto url = serviceUrlOf(*app);
    ASSERT_TRUE(url);
    // Listed before the splash ends, so the store check after it finds the newer version.
    ASSERT_EQ(postJsonToStandIn(*url, "/test-mode/store-lookup", {{"bundleId", "com.yumbora"}, {"version", "9.0"}}),
              204);
    ASSERT_TRUE(waitFor(*app, "identifier", "SignInView"));
    ASSERT_TRUE(waitFor(*app, "identifier", "btnClose")) << "the in-app update's prompt";
    EXPECT_TRUE(isShown(*app, "identifier", "btnUpdate"));
    ASSERT_TRUE(tap(*app, "btnClose"));
    ASSERT_TRUE(waitGone(*app, "identifier", "btnClose"));

    for (const auto& [version, shown] : {std::pair{"0", "Under Maintenance"}, std::pair{"99", "Update Required"}}) {
      SCOPED_TRACE(version);
      ASSERT_EQ(postJsonToStandIn(*url, "/test-mode/remote-config", {{"values", {{"yumboura_version", version}}}}),
                204);
      ASSERT_TRUE(waitFor(*app, "text", shown));
      EXPECT_FALSE(isShown(*app, "identifier", "SignInView"));
    }
    ASSERT_EQ(postJsonToStandIn(*url, "/test-mode/remote-config", {{"values", {{"yumboura_version", "1.0"}}}}), 204);
    ASSERT_TRUE(waitGone(*app, "text", "Update Required"));
    ASSERT_TRUE(waitFor(*app, "identifier", "SignInView"));

    ASSERT_TRUE(setNetwork(*app, false));
    ASSERT_TRUE(waitFor(*app, "text", "No Internet Connection"));
    ASSERT_TRUE(setNetwork(*app, true));
    ASSERT_TRUE(waitGone(*app, "text", "No Internet Connection"));
    ASSERT_TRUE(waitFor(*app, "identifier", "SignInView"));
    ASSERT_TRUE(testing::quitAndExit(*app));
  }
  {
    SCOPED_TRACE("a push tapped while the app starts");
    auto app = startApp(folder.path, "push.log");
    // The first line the program reads: the splash is still up when it is answered.
    ASSERT_TRUE(tapPush(*app, {{"order_id", "5046"}, {"type", "order"}, {"order_status", "Accepted"}}));
    EXPECT_TRUE(isShown(*app, "identifier", "splash")) << "the tap came while the app was starting";
    // Held until the app was up, then opened; no diner is signed in, so it asks for one.
    ASSERT_TRUE(waitFor(*app, "identifier", "push.signInNeeded")) << "held until the app was up, then opened";
    EXPECT_TRUE(waitFor(*app, "text", "Track Order"));
    ASSERT_TRUE(testing::quitAndExit(*app));
  }
}

}  // namespace gates_flow_program_test
}  // namespace yumbora
