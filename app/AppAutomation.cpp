/*
 * Answers the automation protocol's JSON lines against the running app. submit queues lines, and
 * poll, called again and again with the current time, answers them in order. A command either
 * gives its reply at once or starts the single wait in wait_, which holds back the lines behind it
 * until waitAnswer finds it met or timed out. Commands not handled here go to the UI host's own
 * automation.
 */
#include "app/AppAutomation.h"

#include <cmath>

#include "app/AutomationPages.h"
#include "app/NotificationBanner.h"
#include "app/Page.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/PictureCameraBackend.h"
#include "platform/net/URLSession.h"
#include "platform/notifications/Messaging.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/remote/RemoteImageLoader.h"

namespace yumbora {

using platform::foundation::Json;

namespace {

// Builds the one-line answer. The request's "id" is echoed so that the sender can match the two; a
// line that was not a JSON object has none to echo. The extra fields are written last and would
// replace an "id" or "ok" of the same name.
std::string reply(const Json& request, bool ok, Json fields = Json::object(), const std::string& error = {}) {
  Json answer = Json::object();
  if (request.is_object())
    if (auto id = request.find("id"); id != request.end()) answer["id"] = *id;
  answer["ok"] = ok;
  if (!ok) answer["error"] = error;
  for (const auto& [key, value] : fields.items()) answer[key] = value;
  return platform::foundation::compactJsonText(answer);
}

std::string failure(const Json& request, const std::string& error) { return reply(request, false, {}, error); }

// How long a wait or a settle may take: "timeout" seconds, from 0 to an hour; nothing when it is not a number.
std::optional<double> timeoutSeconds(const Json& request) {
  auto timeout = request.find("timeout");
  // A missing "timeout" takes the default, while one that is present but out of range gives
  // nothing, which startWait turns into an error.
  if (timeout == request.end()) return kDefaultWaitSeconds;
  if (!timeout->is_number() || !std::isfinite(timeout->get<double>()) || timeout->get<double>() < 0 ||
      timeout->get<double>() > 3600)
    return std::nullopt;
  return timeout->get<double>();
}

// Adds one kind of work to the list, and nothing for a count of zero, so the text stays empty when
// nothing is under way. Counts of 2 requests and 1 animation give "2 requests in flight, 1
// animation".
void countUnderWay(std::string& text, std::size_t count, const char* one, const char* many) {
  if (count == 0) return;
  if (!text.empty()) text += ", ";
  text += std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// The host is kept by reference, here and in the call that makes uiCommands_, so it must outlive
// this object.
AppAutomation::AppAutomation(platform::ui::TestHost& host) : host_(host), uiCommands_(host) {}

// Blank lines are dropped here and get no answer, not even an error.
void AppAutomation::submit(std::string line) {
  if (line.find_first_not_of(" \t\r") == std::string::npos) return;
  queued_.push_back(std::move(line));
}

// The running wait comes first: while it is unmet, nothing behind it is looked at. With a find, a
// wait and a tap queued, one poll answers the find and starts the wait; the tap is answered by the
// later poll in which the wait ends.
std::vector<std::string> AppAutomation::poll(Clock::time_point now) {
  std::vector<std::string> answers;
  if (wait_) {
    auto done = waitAnswer(now);
    if (!done) return answers;
    answers.push_back(std::move(*done));
  }
  // Once quit is answered the loop stops, so lines queued behind it get no answer.
  while (!queued_.empty() && !quit_) {
    std::string line = std::move(queued_.front());
    queued_.pop_front();
    // Nothing returned means the line has just filled wait_.
    auto done = answer(line, now);
    if (!done) {
      // A wait that is met at once answers now.
      if (auto met = waitAnswer(now)) {
        answers.push_back(std::move(*met));
        continue;
      }
      break;
    }
    answers.push_back(std::move(*done));
  }
  return answers;
}

// Checks the line's form, then runs the command by name. Each path returns a reply, except a wait
// or settle with a valid timeout, which fills wait_ and returns nothing.
std::optional<std::string> AppAutomation::answer(const std::string& line, Clock::time_point now) {
  auto parsed = platform::foundation::parseJson(line);
  if (!parsed || !parsed.value->is_object()) return failure(nullptr, "The line is not a JSON object.");
  const Json& request = *parsed.value;
  auto command = request.find("command");
  if (command == request.end() || !command->is_string()) return failure(request, "Missing \"command\".");
  const std::string name = command->get<std::string>();

  if (name == "quit") {
    quit_ = true;
    return reply(request, true);
  }
  // Shared by "wait" and "settle". The timeout is checked before wait_ is set, so a refused
  // request leaves no wait behind. A timeout of 0 puts the deadline at now, so the waitAnswer call
  // that follows in poll either meets the wait or times it out at once.
  auto startWait = [this, &request](Wait wait, Clock::time_point now) -> std::optional<std::string> {
    auto seconds = timeoutSeconds(request);
    if (!seconds) return failure(request, "\"timeout\" must be a number of seconds from 0 to 3600.");
    wait.started = now;
    wait.deadline = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds));
    wait_ = std::move(wait);
    return std::nullopt;
  };
  if (name == "wait") {
    Wait wait;
    // The request is copied because the parsed line is gone when this call returns, and the later
    // answer still needs its "id".
    wait.request = request;
    // "identifier" is read after "text", so it wins when a request has both; "notification" is
    // considered only when neither is there.
    for (const char* key : {"text", "identifier"})
      if (auto it = request.find(key); it != request.end()) {
        if (!it->is_string()) return failure(request, std::string("\"") + key + "\" must be a text.");
        wait.selectorKey = key;
        wait.selector = it->get<std::string>();
      }
    if (auto it = request.find("notification"); wait.selectorKey.empty() && it != request.end()) {
      if (!it->is_boolean() || !it->get<bool>()) return failure(request, "\"notification\" must be true.");
      wait.selectorKey = "notification";
      wait.selector = "shown";
    }
    if (wait.selectorKey.empty())
      return failure(request, "Name what to wait for by \"text\", \"identifier\" or \"notification\".");
    if (auto gone = request.find("gone"); gone != request.end()) {
      if (!gone->is_boolean()) return failure(request, "\"gone\" must be true or false.");
      wait.gone = gone->get<bool>();
    }
    return startWait(std::move(wait), now);
  }
  // Settling is a wait with a selector key of its own, which waitMet answers from workUnderWay
  // instead of searching the tree.
  if (name == "settle") {
    Wait wait;
    wait.request = request;
    wait.selectorKey = "settled";
    return startWait(std::move(wait), now);
  }
  if (name == "push") {
    auto payload = request.find("payload");
    if (payload == request.end()) return failure(request, "Missing \"payload\".");
    bool tap = false;
    if (auto it = request.find("tap"); it != request.end()) {
      if (!it->is_boolean()) return failure(request, "\"tap\" must be true or false.");
      tap = it->get<bool>();
    }
    // The push goes where the push service's pushes go, shown as it came whatever it holds.
    if (tap)
      platform::notifications::UserNotificationCenter::current().openRemoteNotification(*payload);
    else
      platform::notifications::Messaging::messaging().deliver(*payload);
    host_.settle();
    return reply(request, true);
  }
  // Only a request with a "notification" key is drawn here; any other "png" falls through to the
  // UI host's command at the end.
  if (name == "png" && request.contains("notification")) {
    if (request["notification"] != true) return failure(request, "\"notification\" must be true.");
    auto path = request.find("path");
    if (path == request.end() || !path->is_string()) return failure(request, "\"path\" must be a text.");
    // The last entry of the delivered list is taken as the latest notification, here and in
    // waitAnswer.
    auto shown = platform::notifications::UserNotificationCenter::current().deliveredNotifications();
    if (shown.empty()) return failure(request, "No notification is shown.");
    double scale = 1;
    if (auto asked = request.find("scale"); asked != request.end()) {
      if (!asked->is_number() || *asked < 1 || *asked > 3) return failure(request, "\"scale\" must be from 1 to 3.");
      scale = asked->get<double>();
    }
    if (!writeNotificationPng(shown.back(), path->get<std::string>(), scale))
      return failure(request, "The PNG could not be written.");
    return reply(request, true, Json{{"notification", describeShownNotification(shown.back())}});
  }
  if (name == "open-notification") {
    // The result is kept while the host settles, so the reply is built after settling whether or
    // not something was opened.
    const bool opened = platform::notifications::UserNotificationCenter::current().openLatest();
    host_.settle();
    if (!opened) return failure(request, "No notification is shown.");
    return reply(request, true);
  }
  if (name == "open-page") {
    std::string refused;
    // The page is resolved once here only to refuse a bad request with its reason; nothing is
    // posted in that case.
    if (!automationPage(request, &refused)) return failure(request, refused);
    // The coordinator reads the page the same way from the request itself.
    platform::foundation::NotificationCenter::defaultCenter().post(kAutomationOpenPage, request);
    host_.settle();
    return reply(request, true);
  }
  if (name == "camera") {
    auto picture = request.find("picture");
    if (picture == request.end() || !picture->is_string() || picture->get<std::string>().empty())
      return failure(request, "\"picture\" must name a PNG or JPEG file.");
    // The camera films the picture from now on; a V4L2 camera gives way to the picture camera.
    auto backend = std::dynamic_pointer_cast<platform::media::PictureCameraBackend>(
        platform::media::CameraBackend::currentShared());
    // The cast gives null when the current camera is of another kind or there is none. A second
    // "camera" command therefore finds the picture camera already installed and just changes its
    // picture.
    if (!backend) {
      backend = std::make_shared<platform::media::PictureCameraBackend>();
      platform::media::CameraBackend::install(backend);
    }
    if (!backend->show(picture->get<std::string>())) return failure(request, "The picture cannot be read.");
    host_.settle();
    return reply(request, true);
  }
  if (name == "open-url") {
    auto url = request.find("url");
    if (url == request.end() || !url->is_string() || url->get<std::string>().empty())
      return failure(request, "\"url\" must be a text.");
    // "ok" says that the command ran and "handled" whether the app took the URL. With no openURL
    // handler set, the answer is ok with handled false.
    const bool handled = openURL && openURL(url->get<std::string>());
    host_.settle();
    return reply(request, true, Json{{"handled", handled}});
  }
  if (name == "push-banners") {
    auto shown = request.find("shown");
    if (shown == request.end() || !shown->is_boolean()) return failure(request, "\"shown\" must be true or false.");
    // The duration is checked even when "shown" is false, and a request without one passes 5
    // seconds.
    double seconds = 5;
    if (auto asked = request.find("seconds"); asked != request.end()) {
      if (!asked->is_number() || *asked < 1 || *asked > 600)
        return failure(request, "\"seconds\" must be from 1 to 600.");
      seconds = asked->get<double>();
    }
    if (setPushBanners) setPushBanners(shown->get<bool>(), seconds);
    host_.settle();
    return reply(request, true);
  }
  if (name == "network") {
    auto online = request.find("online");
    if (online == request.end() || !online->is_boolean()) return failure(request, "\"online\" must be true or false.");
    // An unset handler and one that returns false give the same refusal.
    if (!setNetworkOnline || !setNetworkOnline(online->get<bool>()))
      return failure(request, "The network path is the machine's own: start in test mode with YUMBORA_NETWORK set.");
    host_.settle();
    return reply(request, true);
  }
  // The host's automation gets the line as it came and gives the answer, including for names that
  // nobody knows.
  return uiCommands_.answer(line);
}

// An empty text is the definition of settled: waitMet tests for it, and the time-out error quotes
// it. A new kind of background work has to be counted here, or "settle" would answer before that
// work is done.
std::string AppAutomation::workUnderWay() const {
  std::string text;
  countUnderWay(text, platform::net::URLSession::requestsUnderWay(), "request in flight", "requests in flight");
  countUnderWay(text, platform::foundation::DispatchQueue::backgroundWork(), "task off the main thread",
                "tasks off the main thread");
  countUnderWay(text, platform::foundation::RunLoop::main().pendingWork(), "task due on the main thread",
                "tasks due on the main thread");
  countUnderWay(text, platform::foundation::RunLoop::main().animationsUnderWay(), "animation", "animations");
  countUnderWay(text, platform::ui::remote::RemoteImageLoader::sharedPendingLoads(), "picture on its way",
                "pictures on their way");
  // The tree only tells whether it must be drawn again, so this counts as one redraw at most.
  if (host_.tree().needsUpdate()) countUnderWay(text, 1, "redraw", "redraws");
  return text;
}

// Tests the condition once, without regard to time. With "gone" the sense is turned round, so
// waiting for something to go is met at once if it was not there.
bool AppAutomation::waitMet(const Wait& wait) const {
  if (wait.selectorKey == "settled") return workUnderWay().empty();
  if (wait.selectorKey == "notification") {
    const bool shown = !platform::notifications::UserNotificationCenter::current().deliveredNotifications().empty();
    return wait.gone ? !shown : shown;
  }
  const platform::ui::Node* found =
      wait.selectorKey == "text" ? host_.findText(wait.selector) : host_.findIdentifier(wait.selector);
  return wait.gone ? found == nullptr : found != nullptr;
}

// Limits how often the tree is searched. If frame 40 was searched 30 ms ago and is still the
// current one, this returns false; with a new frame, or once 100 ms have passed, it returns true
// and records the look. A fresh wait has no recorded frame, so its first look is never put off.
// Notification and settle waits are not limited.
bool AppAutomation::looksAgain(Wait& wait, Clock::time_point now) const {
  if (wait.selectorKey != "text" && wait.selectorKey != "identifier") return true;
  constexpr auto kLongestBetweenLooks = std::chrono::milliseconds(100);
  const int frame = host_.tree().frameCount();
  if (wait.lookedInFrame == frame && now - wait.lookedAt < kLongestBetweenLooks) return false;
  wait.lookedInFrame = frame;
  wait.lookedAt = now;
  return true;
}

// Gives the wait's answer and clears it, or returns nothing while it goes on.
std::optional<std::string> AppAutomation::waitAnswer(Clock::time_point now) {
  if (!wait_) return std::nullopt;
  const double waited = std::chrono::duration<double>(now - wait_->started).count();
  // At the deadline the condition is tested even if looksAgain says no, so something that appeared
  // since the last look still counts. Success is tested before the time-out, so a wait met exactly
  // at its deadline succeeds.
  if ((looksAgain(*wait_, now) || now >= wait_->deadline) && waitMet(*wait_)) {
    // Rounded to milliseconds: 1.23456 seconds is reported as 1.235.
    Json fields{{"waited", std::round(waited * 1000) / 1000}};
    if (wait_->selectorKey == "notification" && !wait_->gone) {
      auto shown = platform::notifications::UserNotificationCenter::current().deliveredNotifications();
      if (!shown.empty()) fields["notification"] = describeShownNotification(shown.back());
    }
    auto done = reply(wait_->request, true, std::move(fields));
    // The wait is cleared only after the reply is built, since the reply reads the request kept in
    // it.
    wait_.reset();
    return done;
  }
  if (now < wait_->deadline) return std::nullopt;
  auto done = wait_->selectorKey == "settled"
                  ? failure(wait_->request, "Timed out waiting to settle: " + workUnderWay() + " still under way.")
                  : failure(wait_->request, "Timed out waiting for " + wait_->selectorKey + " \"" + wait_->selector +
                                                (wait_->gone ? "\" to go." : "\" to appear."));
  wait_.reset();
  return done;
}

}  // namespace yumbora
