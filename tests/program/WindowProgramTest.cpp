// The real program in its window on a virtual display (Xvfb), driven by synthetic mouse and key events sent
// through the display (xdotool), as a diner at a desktop would: the wheel over a sideways row scrolls the home
// page, a drag and the wheel over its upper half scroll the menu, Tab and Return move from the e-mail field to the
// password and Return there signs in, "Sign In" stays in view while a field has the focus, Escape answers the
// logout question with its cancel choice, a click on "Save" stores the name being typed, and a push that comes while
// the app is in front shows its banner, whose click opens what the push is about. The automation input only
// looks (where things are drawn, what has the focus).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tests/program/AppProcess.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace window_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;

bool onPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// An X server of its own, on the display number it chose.
class VirtualDisplay {
public:
  VirtualDisplay() {
    int numbers[2];
    if (pipe(numbers) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(numbers[0]);
      const std::string fd = std::to_string(numbers[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x900x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(numbers[1]);
    std::string number;
    char c = 0;
    while (read(numbers[0], &c, 1) == 1 && c != '\n') number += c;
    close(numbers[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Empty when the server did not start.
  const std::string& name() const { return name_; }

private:
  pid_t pid_ = -1;
  std::string name_;
};

struct Frame {
  double x = 0, y = 0, width = 0, height = 0;
  double centreX() const { return x + width / 2; }
  double centreY() const { return y + height / 2; }
};

class WindowProgram : public ::testing::Test {
protected:
  void SetUp() override {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps)";
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The display comes with no session bus. Without an address the toolkit's D-Bus library launches a bus of
    // its own, forking the program while its service threads run; a sanitized child can then hang in the
    // allocator before it starts the launcher, and the window never comes.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  }

  // A diner past onboarding and signed in, as the headless program leaves one.
  void signInTheDemoDiner() {
    testing::steps::signInOnFirstRun(folder.path, testing::demoDinerHomeAddress(), "setup.log");
  }

  // The program in its window on the virtual display; its automation input only answers questions.
  void startWindow(const std::string& log) {
    app = std::make_unique<AppProcess>(
        YUMBORA_APP_PROGRAM,
        std::vector<std::string>{"--automation", "--test-mode", "--data-dir", folder.path.string()},
        (folder.path / log).string());
    ASSERT_TRUE(app->awaitErrorLine("yumbora: embedded service on "));
    // --sync waits until the window is mapped. A search that meets a window going away while it walks the tree
    // (a short-lived window of the toolkit's) ends with an X error and names none: it looks again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(int(testing::kWaitSeconds));
    do window = run("search --sync --name '^Yumbora$' | head -n 1", int(testing::kWaitSeconds));
    while (window.empty() && std::chrono::steady_clock::now() < deadline);
    ASSERT_FALSE(window.empty()) << "no window on " << display.name();
  }

  void TearDown() override {
    if (app) EXPECT_TRUE(testing::quitAndExit(*app));
  }

  // Runs xdotool on the display, stopped after `seconds` if given (a --sync search waits for ever); its first
  // line of output.
  std::string run(const std::string& arguments, int seconds = 0) const {
    const std::string command =
        (seconds > 0 ? "timeout " + std::to_string(seconds) + " xdotool " : std::string("xdotool ")) + arguments;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return {};
    char line[128] = {};
    std::string first = fgets(line, sizeof line, out) ? line : "";
    pclose(out);
    while (!first.empty() && (first.back() == '\n' || first.back() == '\r')) first.pop_back();
    return first;
  }
  // Window points are window pixels (the window is at scale 1).
  void pointerTo(double x, double y) const {
    run("mousemove --window " + window + " " + std::to_string(int(x)) + " " + std::to_string(int(y)));
  }

  bool waitFor(const char* key, const std::string& value) { return testing::waitForElement(*app, key, value); }
  // A click at the centre of the element, once the program settled.
  void clickOn(const std::string& identifier) {
    ASSERT_TRUE(testing::settle(*app));
    auto frame = frameOf(identifier);
    ASSERT_TRUE(frame) << identifier;
    pointerTo(frame->centreX(), frame->centreY());
    run("click 1");
  }
  // Whether the text is on screen now, after the program settled.
  bool shows(const std::string& text) {
    app->command(Json{{"command", "settle"}});
    auto answer = app->command(Json{{"command", "find"}, {"text", text}});
    return answer && (*answer)["found"] == true;
  }
  std::optional<Frame> frameOf(const std::string& identifier) {
    auto answer = app->command(Json{{"command", "find"}, {"identifier", identifier}});
    if (!answer || (*answer)["found"] != true) return std::nullopt;
    const auto& f = (*answer)["frame"];
    return Frame{f["x"].get<double>(), f["y"].get<double>(), f["width"].get<double>(), f["height"].get<double>()};
  }
  // Asks again, letting the program settle in between, until `holds` or about 20 seconds of asking passed.
  bool eventually(const std::function<bool()>& holds) {
    for (int look = 0; look < 400; ++look) {
      if (holds()) return true;
      app->command(Json{{"command", "settle"}});
    }
    return false;
  }
  // The line of the tree the field shows its text and focus on.
  bool isFocused(const std::string& placeholder) {
    auto answer = app->command(Json{{"command", "dump"}});
    if (!answer || !(*answer)["tree"].is_string()) return false;
    const std::string tree = (*answer)["tree"].get<std::string>();
    std::size_t at = tree.find("placeholder=\"" + placeholder + "\"");
    if (at == std::string::npos) return false;
    return tree.substr(at, tree.find('\n', at) - at).find(" focused") != std::string::npos;
  }

  VirtualDisplay display;
  testing::ProgramFolder folder{"yumbora-window-program"};
  std::unique_ptr<AppProcess> app;
  std::string window;
};

TEST_F(WindowProgram, TabMovesFromEmailToPasswordAndSignInStaysInView) {
  startWindow("signin.log");
  ASSERT_TRUE(waitFor("identifier", "SignInView"));
  auto email = frameOf("signin.email");
  auto before = frameOf("signin.signIn");
  ASSERT_TRUE(email && before);

  pointerTo(email->centreX(), email->centreY());
  run("click 1");
  ASSERT_TRUE(eventually([&] { return isFocused("Enter Email Address"); }));
  run("key Tab");
  ASSERT_TRUE(eventually([&] { return isFocused("Enter Password"); }));
  EXPECT_FALSE(isFocused("Enter Email Address"));

  // No on-screen keyboard takes the bottom of the window: the button is where it was, inside the window.
  auto during = frameOf("signin.signIn");
  ASSERT_TRUE(during);
  EXPECT_EQ(during->y, before->y);
  EXPECT_LE(during->y + during->height, 844);

  // Return in the e-mail field moves on to the password; in the password it signs in, as "Sign In" would.
  pointerTo(email->centreX(), email->centreY());
  run("click 1");
  ASSERT_TRUE(eventually([&] { return isFocused("Enter Email Address"); }));
  run("type --delay 10 diner@yumbora.test");
  run("key Return");
  ASSERT_TRUE(eventually([&] { return isFocused("Enter Password"); }));
  EXPECT_TRUE(waitFor("identifier", "SignInView")) << "moving on signs nobody in";
  run("type --delay 10 demo-diner-1");
  run("key Return");
  EXPECT_TRUE(testing::waitForElement(*app, "identifier", "SignInView", testing::kWaitSeconds, true));
}

TEST_F(WindowProgram, EscapeKeepsTheDinerSignedInAndAClickOnSaveKeepsTheTypedName) {
  signInTheDemoDiner();
  // The account details fill their fields from the diner's record the sign-in keeps.
  testing::storeDinerRecord(folder.path);
  startWindow("account.log");
  ASSERT_TRUE(waitFor("identifier", "tabbar"));
  clickOn("tab.ic_tabuser");
  ASSERT_TRUE(waitFor("identifier", "ProfileViewNew"));
  // The question before logging out has a cancel choice, which Escape takes.
  ASSERT_TRUE(testing::revealInScroll(*app, "account.logout", "ProfileViewNew"));
  clickOn("account.logout");
  ASSERT_TRUE(waitFor("text", "Are you sure you want to logout?"));
  run("key Escape");
  ASSERT_TRUE(eventually([&] { return !shows("Are you sure you want to logout?"); }));
  EXPECT_TRUE(frameOf("account.logout").has_value()) << "still signed in";

  // A name typed into the account details and left by a click on "Save" is stored.
  ASSERT_TRUE(testing::revealInScroll(*app, "account.row.details", "ProfileViewNew"));
  clickOn("account.row.details");
  ASSERT_TRUE(waitFor("identifier", "AccountDetilsView"));
  ASSERT_TRUE(testing::settle(*app));
  clickOn("details.nameField.edit");
  run("key ctrl+a");
  run("type --delay 10 'Dana Diner'");
  ASSERT_TRUE(eventually([&] { return shows("Dana Diner"); }));
  clickOn("details.save");
  ASSERT_TRUE(waitFor("identifier", "ProfileViewNew"));
  EXPECT_TRUE(eventually([&] { return shows("Dana Diner"); })) << "the account page shows the stored name\n"
                                                               << testing::steps::screenDump(*app);
}

TEST_F(WindowProgram, TheWheelOverASidewaysRowScrollsHomeAndADragScrollsTheMenu) {
  signInTheDemoDiner();
  startWindow("home.log");
  ASSERT_TRUE(waitFor("identifier", "home.all"));
  auto row = frameOf("home.popular");
  ASSERT_TRUE(row);
  if (row->centreY() > 700) {
    app->command(Json{{"command", "scroll"}, {"identifier", "home.all"}, {"dy", row->centreY() - 400}});
    row = frameOf("home.popular");
    ASSERT_TRUE(row);
  }

  pointerTo(row->centreX(), row->centreY());
  run("click --repeat 3 5");
  ASSERT_TRUE(eventually([&] {
    auto now = frameOf("home.popular");
    return now && now->y < row->y - 60;
  })) << "three notches down over the popular row move the page";

  app->command(Json{{"command", "tap"}, {"identifier", "restaurant.card.9001"}});
  ASSERT_TRUE(waitFor("identifier", "menu.dock"));
  auto name = frameOf("menu.name");
  ASSERT_TRUE(name);
  // A press in the lower half of the menu, dragged up in steps, and let go.
  pointerTo(195, 640);
  run("mousedown 1");
  for (int y = 620; y >= 340; y -= 40) pointerTo(195, y);
  run("mouseup 1");
  ASSERT_TRUE(eventually([&] {
    auto now = frameOf("menu.name");
    return !now || now->y < name->y - 200;
  })) << "the menu moved up with the drag";

  // Wheel notches over the menu's upper half scroll it too.
  auto section = frameOf("menu.section.0");
  ASSERT_TRUE(section) << "the first section is in view after the drag";
  pointerTo(195, 200);
  run("click --repeat 3 5");
  ASSERT_TRUE(eventually([&] {
    auto now = frameOf("menu.section.0");
    return now && now->y < section->y - 60;
  })) << "three notches down over the upper half move the menu";
}

TEST_F(WindowProgram, AStatusPushShowsItsBannerOverTheWindowAndAClickOnItOpensTheOrdersTracking) {
  signInTheDemoDiner();
  startWindow("push.log");
  ASSERT_TRUE(waitFor("identifier", "home.notifications"));
  auto url = testing::steps::serviceUrlOf(*app);
  ASSERT_TRUE(url);
  EXPECT_FALSE(frameOf("push.banner")) << "no banner before a push";
  // A test run shows banners when asked; long enough here for a loaded machine to click on it.
  ASSERT_TRUE(
      testing::steps::answeredOk(app->command(Json{{"command", "push-banners"}, {"shown", true}, {"seconds", 120}})));

  // The restaurant's till accepts the diner's order; its push comes while the app is in front.
  ASSERT_EQ(testing::steps::moveOrder(*url, "5046", "Accepted"), 200);
  ASSERT_TRUE(waitFor("identifier", "push.banner"));
  auto banner = frameOf("push.banner");
  ASSERT_TRUE(banner);
  EXPECT_LT(banner->y + banner->height, 422) << "at the top of the window";
  EXPECT_TRUE(shows("Order update"));
  pointerTo(banner->centreX(), banner->centreY());
  run("click 1");
  ASSERT_TRUE(waitFor("identifier", "OrderTrakingView"));
  EXPECT_TRUE(waitFor("text", "Track Order"));
  EXPECT_FALSE(frameOf("push.banner")) << "the banner goes once tapped";
}

}  // namespace window_program_test
}  // namespace yumbora
