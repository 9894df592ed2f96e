// The real program against its embedded stand-in: a new diner signs up, verifies the address with the code
// the service sent, reaches the next first page, is signed out (what a sign-out leaves stored), signs in again
// with remember-me, and finds the address filled in after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/foundation/UserDefaults.h"
#include "tests/program/AppProcess.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace sign_in_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;

constexpr const char* kEmail = "program.diner@yumbora.test";
constexpr const char* kPassword = "program-pass-1";

struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-signin-program-") {}
};

struct RunningApp {
  std::unique_ptr<AppProcess> process;
  std::string serviceUrl;

  RunningApp(const TempFolder& folder, const std::string& log)
      : process(startApp(folder.path, log)), serviceUrl(serviceUrlOf(*process).value_or("")) {}
  Json command(const Json& request) {
    return process->command(request).value_or(Json{{"ok", false}, {"error", "no answer"}});
  }
  // Focuses a field by its identifier, types, and touches outside so the keyboard goes away.
  bool typeInto(const std::string& identifier, const std::string& text) {
    bool ok = tapAnswered(*process, "identifier", identifier) &&
              command({{"command", "type"}, {"text", text}})["handled"] == true;
    command({{"command", "tap"}, {"x", 4}, {"y", 60}});
    return ok;
  }
  bool quit() {
    command({{"command", "quit"}});
    return process->waitForExit() == 0;
  }
};

// What signing out leaves stored (the account screens' sign-out, or the transport's end of a session): the
// signed-in flags and the diner's record go; remember-me stays.
void storeSignedOut(const fs::path& folder) {
  platform::foundation::UserDefaults defaults(folder / "defaults.sqlite");
  defaults.set("is_login", false);
  defaults.set("is_sociallogin", false);
  defaults.remove("userData");
  defaults.remove("customer_id");
}

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SignInProgram, ANewDinerSignsUpVerifiesSignsOutAndSignsInAgainWithTheAddressRemembered) {
  TempFolder folder;
  {
    RunningApp app(folder, "signup.log");
    ASSERT_FALSE(app.serviceUrl.empty());
    ASSERT_TRUE(waitFor(*app.process, "identifier", "SignInView"));
    ASSERT_TRUE(tapAnswered(*app.process, "identifier", "signin.signUp"));
    ASSERT_TRUE(waitFor(*app.process, "identifier", "SignUpView"));
    ASSERT_TRUE(app.typeInto("signup.name", "Program Diner"));
    ASSERT_TRUE(app.typeInto("signup.email", kEmail));
    ASSERT_TRUE(app.typeInto("signup.mobile", "07700900777"));
    ASSERT_TRUE(app.typeInto("signup.password", kPassword));
    ASSERT_TRUE(app.typeInto("signup.referral", "DEMO2026"));
    app.command({{"command", "scroll"}, {"identifier", "signup.signUp"}, {"dy", 300}});
    ASSERT_TRUE(tapAnswered(*app.process, "identifier", "signup.signUp"));

    // The site settings ask for the e-mail address to be verified: the code comes from the outbox.
    ASSERT_TRUE(waitFor(*app.process, "text", "Verify Email Address"));
    // The countdown runs on the real clock here, so its texts are checked on the virtual clock elsewhere.
    ASSERT_TRUE(waitFor(*app.process, "identifier", "verify.emailCode"));
    // The code's request may still be on its way: the outbox is read once the app has settled.
    ASSERT_TRUE(testing::settle(*app.process));
    const std::string code = lastEmailedCode(app.serviceUrl);
    ASSERT_EQ(code.size(), 6u);
    ASSERT_TRUE(tapAnswered(*app.process, "identifier", "verify.emailCode"));
    ASSERT_EQ(app.command({{"command", "type"}, {"text", code}})["handled"], true);
    ASSERT_TRUE(waitFor(*app.process, "identifier", "IntroView"));
    EXPECT_TRUE(waitFor(*app.process, "text", "Discover"));

    ASSERT_TRUE(app.quit());
  }
  const auto signUpLog = fileText(folder.path / "signup.log");
  EXPECT_EQ(signUpLog.find(kPassword), std::string::npos) << "the password never reaches the app's log";
  EXPECT_EQ(signUpLog.find("Your Yumbora code"), std::string::npos) << "codes go to the outbox, not the app's log";
  {
    platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
    EXPECT_TRUE(defaults.flag("is_login"));
    ASSERT_TRUE(defaults.dictionary("userData"));
    EXPECT_EQ((*defaults.dictionary("userData"))["email_verify"], 1);
  }
  storeSignedOut(folder.path);
  {
    // Signed out, the app starts on sign-in.
    RunningApp app(folder, "signin.log");
    ASSERT_TRUE(waitFor(*app.process, "identifier", "SignInView"));
    ASSERT_TRUE(app.typeInto("signin.email", kEmail));
    ASSERT_TRUE(app.typeInto("signin.password", kPassword));
    ASSERT_TRUE(tapAnswered(*app.process, "identifier", "signin.remember"));
    ASSERT_TRUE(tapAnswered(*app.process, "identifier", "signin.signIn"));
    ASSERT_TRUE(waitFor(*app.process, "identifier", "IntroView"));
    ASSERT_TRUE(app.quit());
  }
  storeSignedOut(folder.path);
  {
    platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
    EXPECT_EQ(defaults.string("UserName"), kEmail);
    EXPECT_TRUE(defaults.flag("Remember"));
  }
  EXPECT_EQ(fileText(folder.path / "defaults.sqlite").find(kPassword), std::string::npos)
      << "the remembered password lives in the keychain";
  {
    RunningApp app(folder, "restart.log");
    ASSERT_TRUE(waitFor(*app.process, "identifier", "SignInView"));
    EXPECT_TRUE(waitFor(*app.process, "text", kEmail)) << "the remembered address is filled in";
    ASSERT_TRUE(tapAnswered(*app.process, "identifier", "signin.signIn"));
    EXPECT_TRUE(waitFor(*app.process, "identifier", "IntroView")) << "the remembered password signs in too";
    ASSERT_TRUE(app.quit());
  }
}

}  // namespace sign_in_program_test
}  // namespace yumbora
