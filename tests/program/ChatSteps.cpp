#include "tests/program/ChatSteps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/program/ProgramSteps.h"

namespace yumbora::testing::chat_steps {

using namespace steps;

void useTheChatDevices() {
  static const std::filesystem::path photo =
      std::filesystem::path(__FILE__).parent_path() / "../../service/seed/chat/seed-dish-photo.png";
  ::setenv("YUMBORA_PICKER_IMAGE", photo.c_str(), 1);
  ::setenv("YUMBORA_MICROPHONE", "fixture", 1);
  ::setenv("YUMBORA_AUDIO_OUTPUT", "sink", 1);
}

void sendATextAPhotoAndAVoiceNote(AppProcess& app, int firstRow) {
  const auto row = [firstRow](int offset) { return std::to_string(firstRow + offset); };
  // A text.
  ASSERT_TRUE(tap(app, "chat.input"));
  ASSERT_TRUE(app.command(Json{{"command", "type"}, {"text", "The naan is missing"}}));
  ASSERT_TRUE(tap(app, "chat.send"));
  EXPECT_TRUE(waitFor(app, "text", "The naan is missing"));

  // A photo from the machine's picker.
  ASSERT_TRUE(tap(app, "chat.attach"));
  ASSERT_TRUE(waitFor(app, "text", "Photo library"));
  ASSERT_TRUE(tapAnswered(app, "text", "Photo library"));
  EXPECT_TRUE(waitFor(app, "identifier", "chat.image." + row(1), 60)) << screenDump(app);

  // A voice note from the microphone, held for two seconds and more.
  ASSERT_TRUE(waitFor(app, "identifier", "chat.mic"));
  ASSERT_TRUE(tap(app, "chat.mic"));
  ASSERT_TRUE(waitFor(app, "identifier", "chat.record"));
  ASSERT_TRUE(waitFor(app, "text", "00:02")) << screenDump(app);
  ASSERT_TRUE(tap(app, "chat.record.finish"));
  EXPECT_TRUE(waitFor(app, "identifier", "chat.voice." + row(2), 60));
  ASSERT_TRUE(settle(app, 60));
  EXPECT_FALSE(waitFor(app, "identifier", "chat.failed." + row(0), 1)) << "the text was stored";
  EXPECT_FALSE(waitFor(app, "identifier", "chat.failed." + row(1), 1)) << "the photo was stored";
  EXPECT_FALSE(waitFor(app, "identifier", "chat.failed." + row(2), 1)) << "the voice note was stored";
}

int restaurantReplies(const std::string& serviceUrl, const std::string& message) {
  return postToStandIn(serviceUrl, "/test-mode/chat/reply",
                       {{"customer_id", "1"}, {"restaurant_id", "13"}, {"message", message}});
}

void askSupportAboutAnOrder(AppProcess& app) {
  ASSERT_TRUE(waitFor(app, "text", "Hi there! What can we help you with today?"));
  ASSERT_TRUE(tap(app, "chat.input"));
  ASSERT_TRUE(app.command(Json{{"command", "type"}, {"text", "Hello"}}));
  ASSERT_TRUE(tap(app, "chat.send"));
  ASSERT_TRUE(waitFor(app, "identifier", "support.questionBoard"));
  ASSERT_TRUE(tap(app, "support.question.0"));
  EXPECT_TRUE(waitFor(app, "text", "I have a problem with an order"));
  ASSERT_TRUE(waitFor(app, "identifier", "support.orderBoard"));
  ASSERT_TRUE(tap(app, "support.order.0"));
  EXPECT_TRUE(waitFor(app, "text", "What went wrong with this order?"));
  ASSERT_TRUE(tap(app, "support.question.0"));
  EXPECT_TRUE(waitFor(app, "text", "Sorry! Which items were missing?"));
  ASSERT_TRUE(tap(app, "chat.input"));
  ASSERT_TRUE(app.command(Json{{"command", "type"}, {"text", "The drinks"}}));
  ASSERT_TRUE(tap(app, "chat.send"));
  EXPECT_TRUE(waitFor(app, "text", "The drinks"));
}

}  // namespace yumbora::testing::chat_steps
