/*
 * Checks where log lines go: to standard output by default, or into the innermost live LogCapture.
 * Capture and the detail switch affect the whole process, so a test has to leave both as it found
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Log.h"

using namespace platform::foundation;

namespace log_tests {

TEST(LogTest, WritesOneLinePerCallToStandardOutput) {
  testing::internal::CaptureStdout();
  logLine("No Internet");
  logLine("");
  // Braces are plain text here, not a placeholder to fill in.
  logLine("Parameter: {}");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "No Internet\n\nParameter: {}\n");
}

TEST(LogTest, CaptureReceivesEveryLineInsteadOfTheConsoleAndNests) {
  testing::internal::CaptureStdout();
  {
    LogCapture outer;
    logLine("true");
    {
      // While inner lives it takes the lines alone, so outer never sees "false"; when inner is
      // destroyed, lines reach outer again.
      LogCapture inner;
      logLine("false");
      EXPECT_EQ(inner.lines(), (std::vector<std::string>{"false"}));
    }
    logLine("Request: GET");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"true", "Request: GET"}));
    EXPECT_TRUE(outer.contains("GET"));
    EXPECT_FALSE(outer.contains("false"));
    EXPECT_EQ(outer.count("true"), 1u);
    outer.clear();
    EXPECT_TRUE(outer.lines().empty());
  }
  logLine("after");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "after\n");
}

TEST(LogTest, DetailLinesAreWrittenOnlyWhileDetailLoggingIsOn) {
  LogCapture capture;
  EXPECT_TRUE(detailLogging()) << "on unless a run turns it off";
  logDetail("Request: on");
  setDetailLogging(false);
  logDetail("Request: off");
  logLine("No Internet");
  // Switched back on because the setting outlives this test and the default is checked above.
  setDetailLogging(true);
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Request: on", "No Internet"}));
}

TEST(LogTest, LinesFromManyThreadsAreAllCapturedWhole) {
  LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) logLine("thread " + std::to_string(t));
    });
  }
  for (auto& thread : threads) thread.join();
  auto lines = capture.lines();
  // Four threads write 200 lines each. The exact counts per text below would drop if two lines
  // were mixed or one lost.
  ASSERT_EQ(lines.size(), 800u);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(capture.count("thread " + std::to_string(t)), 200u);
}

}  // namespace log_tests
