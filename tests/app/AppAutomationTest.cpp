// The automation's settle on the headless host: it answers once nothing is under way, and on time-out says
// what still was.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/AppAutomation.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/host/TestHost.h"

namespace yumbora {
namespace app_automation_test {

using namespace std::chrono_literals;
using platform::foundation::Json;

// Sends settle commands as JSON lines and reads the answers under two separate clocks. poll() is
// handed its time, so start + 6s passes a 5 second limit without waiting, while host.advance()
// moves the main loop's timers. onlyAnswer() parses the single answer expected; for another number
// it returns an object with just the count, rather than reading the front of an empty list.
Json onlyAnswer(const std::vector<std::string>& answers) {
  if (answers.size() != 1) return Json{{"answers", answers.size()}};
  return *platform::foundation::parseJson(answers.front()).value;
}

TEST(AppAutomationSettle, AnswersOnceNothingIsUnderWayAndOnTimeOutSaysWhatWas) {
  platform::ui::TestHost host;
  AppAutomation automation(host);
  auto& loop = platform::foundation::RunLoop::main();
  // What other cases of this program left due runs first.
  host.advance(std::chrono::hours(1));
  const auto start = AppAutomation::Clock::now();

  // This timer keeps running through the cases below, so each successful settle also shows that
  // repeating timers are left out of account.
  auto repeating = loop.scheduleTimer(1s, true, [](platform::foundation::Timer&) {});
  automation.submit(R"({"command": "settle", "id": 1})");
  Json settled = onlyAnswer(automation.poll(start));
  EXPECT_EQ(settled["ok"], true) << settled.dump() << ": a repeating timer goes on in a settled app";
  EXPECT_EQ(settled["id"], 1);

  loop.postDelayed(2s, [] {});
  automation.submit(R"({"command": "settle", "timeout": 5})");
  EXPECT_TRUE(automation.poll(start).empty()) << "the delayed step is still to run";
  EXPECT_TRUE(automation.isWaiting());
  // Only the polling time has moved, not the loop, so the 2 second step is still due and is the
  // one task named in the error.
  Json timedOut = onlyAnswer(automation.poll(start + 6s));
  EXPECT_EQ(timedOut["ok"], false);
  EXPECT_EQ(timedOut["error"], "Timed out waiting to settle: 1 task due on the main thread still under way.");

  automation.submit(R"({"command": "settle", "timeout": 5})");
  EXPECT_TRUE(automation.poll(start).empty());
  // Now the loop moves and runs the step, while the polling time of start + 1s stays inside the
  // limit.
  host.advance(2s);
  EXPECT_EQ(onlyAnswer(automation.poll(start + 1s))["ok"], true) << "settled once the step has run";

  // An animation that ends by itself, a tab bar's slide say, is waited for to its last frame.
  int frames = 0;
  // Frames fall at 100, 200 and 300 ms and the third ends the timer. Advancing 200 ms therefore
  // leaves one frame to draw, and the later 100 ms draws it.
  loop.scheduleAnimationTimer(100ms, [&frames](platform::foundation::Timer& timer) {
    if (++frames == 3) timer.invalidate();
  });
  automation.submit(R"({"command": "settle", "timeout": 5})");
  EXPECT_TRUE(automation.poll(start).empty()) << "the animation is under way";
  host.advance(200ms);
  EXPECT_TRUE(automation.poll(start).empty()) << "two frames of three drawn";
  timedOut = onlyAnswer(automation.poll(start + 6s));
  EXPECT_EQ(timedOut["error"], "Timed out waiting to settle: 1 animation still under way.");
  // The timed-out command has had its answer, so a new one is needed to see the animation's end.
  automation.submit(R"({"command": "settle", "timeout": 5})");
  host.advance(100ms);
  EXPECT_EQ(onlyAnswer(automation.poll(start + 1s))["ok"], true) << "settled once the last frame is drawn";

  // A negative number and a text are both refused on the first poll, with the same message.
  for (const char* line : {R"({"command": "settle", "timeout": -1})", R"({"command": "settle", "timeout": "soon"})"}) {
    automation.submit(line);
    Json refused = onlyAnswer(automation.poll(start));
    EXPECT_EQ(refused["ok"], false) << line;
    EXPECT_EQ(refused["error"], "\"timeout\" must be a number of seconds from 0 to 3600.") << line;
  }
  // The main loop outlives this test, so the timer has to be stopped or it would go on firing in
  // later ones.
  repeating->invalidate();
}

}  // namespace app_automation_test
}  // namespace yumbora
