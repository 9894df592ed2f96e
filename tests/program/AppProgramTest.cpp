// The real program, started as a child process and driven through its automation input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/foundation/UserDefaults.h"
#include "tests/program/AppProcess.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace app_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;
using testing::signInAsTheDemoDiner;

struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-app-test-") {}
};

bool isPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  return in.gcount() == 8 && std::string(signature + 1, 3) == "PNG";
}

// The embedded service's answer to a test push sent to the device token.
int sendTestPush(const std::string& serviceUrl, const std::string& token, const Json& payload) {
  return postJsonToStandIn(serviceUrl, "/test-mode/push/send", {{"token", token}, {"payload", payload}});
}

TEST(AppProgram, StartsOnItsFirstPageAnswersTheAutomationShowsAPushedCoverAndKeepsItsStateForTheNextStart) {
  TempFolder folder;
  std::string firstToken;
  {
    auto app = startApp(folder.path, "first.log");
    ASSERT_TRUE(app->isRunning());

    // The splash shows first, then the page the empty data folder chooses: sign-in.
    auto splash = app->command(Json{{"command", "find"}, {"identifier", "splash"}});
    ASSERT_TRUE(splash);
    EXPECT_EQ((*splash)["ok"], true);
    EXPECT_EQ((*splash)["found"], true);
    EXPECT_TRUE(waitFor(*app, "identifier", "SignInView"));

    auto dump = app->command(Json{{"command", "dump"}});
    ASSERT_TRUE(dump);
    EXPECT_NE((*dump)["tree"].get<std::string>().find("Don't have an Account?"), std::string::npos);

    const fs::path picture = folder.path / "first.png";
    auto png = app->command(Json{{"command", "png"}, {"path", picture.string()}});
    ASSERT_TRUE(png);
    EXPECT_EQ((*png)["ok"], true);
    EXPECT_TRUE(isPng(picture));

    // Bad input gets an error answer and the app carries on.
    for (const std::string line : {"not json at all", R"({"command":"fly"})",
                                   R"({"command":"wait","text":"x",)"
                                   R"("timeout":"soon"})",
                                   R"({"command":"tap","x":"left","y":1})", R"(["command","dump"])"}) {
      auto answer = app->send(line);
      ASSERT_TRUE(answer) << line;
      EXPECT_EQ((*answer)["ok"], false) << line;
      EXPECT_TRUE((*answer)["error"].is_string()) << line;
    }
    auto still = app->command(Json{{"command", "find"}, {"identifier", "SignInView"}});
    ASSERT_TRUE(still);
    EXPECT_EQ((*still)["found"], true);

    // A push the stand-in sends for an order on its way, opened by the diner, covers the app with its tracking,
    // which asks for a sign-in first.
    auto serviceUrl = serviceUrlOf(*app);
    ASSERT_TRUE(serviceUrl);
    auto token = app->awaitErrorLine("FCM registration token: ");
    ASSERT_TRUE(token) << app->errorTail();
    firstToken = *token;
    const Json payload = {{"aps", {{"alert", {{"title", "Order update"}, {"body", "On its way"}}}}},
                          {"data", {{"order_id", 42}, {"type", "order"}, {"order_status", "On the way"}}}};
    EXPECT_EQ(sendTestPush(*serviceUrl, *token, payload), 200);
    auto shown =
        app->command(Json{{"command", "wait"}, {"notification", true}, {"timeout", 30}}, std::chrono::seconds(60));
    ASSERT_TRUE(shown);
    EXPECT_EQ((*shown)["ok"], true);
    auto opened = app->command(Json{{"command", "open-notification"}});
    ASSERT_TRUE(opened);
    EXPECT_EQ((*opened)["ok"], true);
    EXPECT_TRUE(waitFor(*app, "identifier", "push.signInNeeded"));
    EXPECT_TRUE(waitFor(*app, "text", "Track Order"));

    // A push handed over as it came, with a "data" text that is no JSON object, routes nowhere.
    auto unparseable = app->command(Json{{"command", "push"}, {"payload", {{"data", "{not json"}}}, {"tap", true}});
    ASSERT_TRUE(unparseable);
    EXPECT_EQ((*unparseable)["ok"], true);

    // A signed-in diner with a chosen address, as the sign-in and address screens leave them.
    signInAsTheDemoDiner(folder.path, *serviceUrl, *token, testing::demoDinerHomeAddress("51.5", "-0.1"));
    auto quit = app->command(Json{{"command", "quit"}});
    ASSERT_TRUE(quit);
    EXPECT_EQ((*quit)["ok"], true);
    EXPECT_EQ(app->waitForExit(), 0);
  }
  {
    platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
    EXPECT_EQ(defaults.string("device_token"), firstToken);
  }
  {
    auto app = startApp(folder.path, "second.log");
    // The same data folder: the stored flags choose the tab shell, and the stored token is still current.
    EXPECT_TRUE(waitFor(*app, "identifier", "tabbar"));
    EXPECT_TRUE(waitFor(*app, "identifier", "HomeContentView"));
    auto quit = app->command(Json{{"command", "quit"}});
    ASSERT_TRUE(quit);
    EXPECT_EQ(app->waitForExit(), 0);
    std::ifstream log(folder.path / "second.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("FCM registration token: "), std::string::npos);
  }
}

}  // namespace app_program_test
}  // namespace yumbora
