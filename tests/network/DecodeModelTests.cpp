/*
 * Checks that decoding JSON into a record or a list gives either a complete value or nothing, with
 * one log line per failure. Log capture makes the silent side visible too: successful decodes must
 * add no line.
 */
#include <gtest/gtest.h>

#include <future>

#include "network/DecodeModel.h"
#include "platform/foundation/Log.h"
#include "tests/network/TestRecord.h"

namespace yumbora::testing {
namespace decode_model_tests {

TEST(DecodeModelTest, EveryFailureGivesNothingAndOneLogLine) {
  const Json cases[] = {Json(), Json("text"), Json(5), Json(true), Json::array({{{"id", 1}}}), Json{{"id", "one"}}};
  for (const auto& value : cases) {
    // A new capture for each value, so one failure logging twice cannot make up for another that
    // logs nothing.
    platform::foundation::LogCapture log;
    EXPECT_FALSE(decodeModel<TestItem>(value)) << value.dump();
    EXPECT_EQ(log.lines().size(), 1u) << value.dump();
  }
}

TEST(DecodeModelTest, ListsDecodeWholeOrNotAtAll) {
  platform::foundation::LogCapture log;
  EXPECT_EQ(decodeModel<std::vector<TestItem>>(Json::array())->size(), 0u);
  EXPECT_EQ(decodeModel<std::vector<TestItem>>(Json::array({{{"id", 1}}, {{"id", 2}}}))->size(), 2u);
  EXPECT_FALSE(decodeModel<std::vector<TestItem>>(Json::array({{{"id", 1}}, "x"})));
  EXPECT_FALSE(decodeModel<std::vector<TestItem>>(Json{{"id", 1}}));
  // The two lines come from the list with a bad element and the object given as a list; the empty
  // list counts as a success.
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST(DecodeModelTest, CallsOnManyThreadsAtOnce) {
  std::vector<std::future<bool>> calls;
  for (int i = 0; i < 8; ++i) {
    calls.push_back(std::async(std::launch::async, [i] {
      bool all = true;
      // With n below 200 and steps of 1000 per thread, all 1600 ids differ, so a value mixed up
      // between threads would be noticed.
      for (int n = 0; n < 200; ++n) all = all && decodeModel<TestItem>(Json{{"id", i * 1000 + n}})->id == i * 1000 + n;
      return all;
    }));
  }
  for (auto& call : calls) EXPECT_TRUE(call.get());
}

}  // namespace decode_model_tests
}  // namespace yumbora::testing
