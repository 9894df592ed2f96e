#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/host/Automation.h"
#include "platform/ui/host/TestHost.h"

namespace yumbora {

// The app's automation protocol: the UI host's commands (find, tap, type, clear, submit, scroll, drag, press,
// release, hold, advance, dump, png, settle) and those that need the running app and the real clock:
//
//   wait               {"text" | "identifier" | "notification": true, "gone"?: bool, "timeout"?: seconds (10)}
//                      -> "waited" seconds; a notification counts while one is shown, and the answer
//                      then tells of the latest one ("notification": title, body, attachments)
//   png                {"notification": true, "path", "scale"?}: the latest notification shown, drawn as the device
//                      shows it (with its picture) -> "notification"
//   settle             {"timeout"?: seconds (10)} -> "waited" seconds, once the app has nothing under way: no
//                      request in flight, no work queued off the main thread or due on it (an animation's or
//                      a transition's end, a delayed step), no picture on its way, the tree drawn as it is.
//                      Repeating timers and animated pictures' frames go on in a settled app. On time-out
//                      the error says what was still under way.
//   push               {"payload", "tap"?: bool}: a push as the push service hands it; with "tap" the person
//                      opens it too
//   open-notification  opens the latest notification shown
//   open-url           {"url"}: a URL handed back to the app -> "handled"
//   open-page          {"page", "payload"?}: pushes the page of that case ("myaddressbook"), with its default
//                      payload, or for "myorder" the list the payload names ({"orderhistryType": "dineorderhistroy"})
//   camera             {"picture": path}: the camera films that PNG or JPEG picture from now on
//   network            {"online": bool}: the device's network path comes or goes, where the program was started
//                      with a path to drive (test mode with $YUMBORA_NETWORK)
//   push-banners       {"shown": bool, "seconds"?: 1 to 600 (5)}: whether a push that comes while the app is in
//                      front shows its banner, and for how long (a test run starts without them)
//   quit               ends the run after answering
//
// Lines are answered in order, one answer line each; while a wait is under way later lines queue behind it.
class AppAutomation {
public:
  using Clock = std::chrono::steady_clock;

  explicit AppAutomation(platform::ui::TestHost& host);

  // A URL handed to the app (the application delegate's handler).
  std::function<bool(const std::string&)> openURL;
  // Brings the device's network path up or down; false where the path is the machine's own.
  std::function<bool(bool online)> setNetworkOnline;
  // Shows the banners of pushes that come while the app is in front, each for `seconds`, or none.
  std::function<void(bool shown, double seconds)> setPushBanners;

  void submit(std::string line);
  // Answers what can be answered now (a wait that is met or timed out, then the lines queued behind it).
  std::vector<std::string> poll(Clock::time_point now = Clock::now());
  bool quitRequested() const { return quit_; }
  bool isWaiting() const { return wait_.has_value(); }

private:
  struct Wait {
    platform::foundation::Json request;
    std::string selectorKey;
    std::string selector;
    bool gone = false;
    Clock::time_point started;
    Clock::time_point deadline;
    // When a text or an element was last looked for, and in which frame of the tree: the search walks the whole
    // tree, so it runs again once the tree drew a new frame (and now and then in case something changed
    // without one), not at every turn of the main loop.
    std::optional<int> lookedInFrame;
    Clock::time_point lookedAt;
  };

  // The answer now, or nothing when the line started a wait.
  std::optional<std::string> answer(const std::string& line, Clock::time_point now);
  std::optional<std::string> waitAnswer(Clock::time_point now);
  bool waitMet(const Wait& wait) const;
  // Whether an element wait is worth looking into again now.
  bool looksAgain(Wait& wait, Clock::time_point now) const;
  // What is still under way ("2 requests in flight, ..."), empty once the app is settled.
  std::string workUnderWay() const;

  platform::ui::TestHost& host_;
  platform::ui::Automation uiCommands_;
  std::deque<std::string> queued_;
  std::optional<Wait> wait_;
  bool quit_ = false;
};

inline constexpr double kDefaultWaitSeconds = 10;
// Posted by "open-page" with its request ("page", "payload"?); the navigation root pushes the page it names.
inline constexpr const char* kAutomationOpenPage = "AutomationOpenPage";

}  // namespace yumbora
