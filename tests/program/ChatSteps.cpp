/*
 * Plays a diner's part in the order-help and support chats by sending taps, typing and a held
 * button to the running program, and the restaurant's part by posting to the service. The device
 * settings must be made before the program starts, while the other steps need it running, and the
 * two message sequences need their chat already open. Steps report through GoogleTest, so callers
 * wrap them in ASSERT_NO_FATAL_FAILURE to stop when one fails.
 */
#include "tests/program/ChatSteps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/program/AccountSteps.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora::testing::chat_steps {

using namespace steps;

namespace {
// Found from this source file's compiled-in path, two folders up and then into the seed, so the
// source tree must be present when the tests run.
std::filesystem::path dishPhoto() {
  return std::filesystem::path(__FILE__).parent_path() / "../../service/seed/chat/seed-dish-photo.png";
}

// Types `text` into the chat's field and sends it.
void writeInChat(AppProcess& app, const std::string& text) {
  // The tap comes first because typeText names no field of its own.
  ASSERT_TRUE(tap(app, "chat.input"));
  ASSERT_TRUE(typeText(app, text));
  ASSERT_TRUE(tap(app, "chat.send"));
}
}  // namespace

void useTheChatDevices() {
  ::setenv("YUMBORA_PICKER_IMAGE", dishPhoto().c_str(), 1);
  ::setenv("YUMBORA_MICROPHONE", "fixture", 1);
  ::setenv("YUMBORA_AUDIO_OUTPUT", "sink", 1);
}

void sendATextAPhotoAndAVoiceNote(AppProcess& app, int firstRow) {
  // Row numbers follow sending order: with `firstRow` 4 the text is row 4, the photo 5 and the
  // voice note 6.
  const auto row = [firstRow](int offset) { return std::to_string(firstRow + offset); };
  // A text.
  ASSERT_NO_FATAL_FAILURE(writeInChat(app, "The naan is missing"));
  EXPECT_TRUE(waitFor(app, "text", "The naan is missing"));

  // A photo from the camera, which films the seed's dish photo.
  auto camera = app.command(Json{{"command", "camera"}, {"picture", dishPhoto().string()}});
  ASSERT_TRUE(camera && (*camera)["ok"] == true);
  ASSERT_TRUE(tap(app, "chat.attach"));
  ASSERT_TRUE(waitFor(app, "text", "Take photo"));
  ASSERT_TRUE(tapAnswered(app, "text", "Take photo"));
  EXPECT_TRUE(waitFor(app, "identifier", "chat.image." + row(1))) << screenDump(app);

  // A voice note from the microphone: the record button held, then let go.
  ASSERT_TRUE(waitFor(app, "identifier", "chat.mic"));
  ASSERT_TRUE(settle(app));
  auto held = app.command(Json{{"command", "hold"}, {"identifier", "chat.mic"}, {"seconds", 2.5}});
  ASSERT_TRUE(held && (*held)["ok"] == true && (*held)["handled"] == true);
  EXPECT_TRUE(waitFor(app, "identifier", "chat.voice." + row(2))) << screenDump(app);
  ASSERT_TRUE(settle(app));
  // These waits are meant to run out, so each is given 1 instead of the long default. Settling
  // first matters: a send still under way would not have shown its failure yet.
  EXPECT_FALSE(waitFor(app, "identifier", "chat.failed." + row(0), 1)) << "the text was stored";
  EXPECT_FALSE(waitFor(app, "identifier", "chat.failed." + row(1), 1)) << "the photo was stored";
  EXPECT_FALSE(waitFor(app, "identifier", "chat.failed." + row(2), 1)) << "the voice note was stored";
}

int restaurantReplies(const std::string& serviceUrl, const std::string& message, bool withPush) {
  return postToStandIn(
      serviceUrl, "/test-mode/chat/reply",
      {{"customer_id", "1"}, {"restaurant_id", "13"}, {"message", message}, {"push", withPush ? "1" : "0"}});
}

void askSupportAboutAnOrder(AppProcess& app) {
  ASSERT_TRUE(waitFor(app, "text", "Hi there! What can we help you with today?"));
  ASSERT_NO_FATAL_FAILURE(writeInChat(app, "Hello"));
  ASSERT_TRUE(waitFor(app, "identifier", "support.questionBoard"));
  ASSERT_TRUE(tap(app, "support.question.0"));
  EXPECT_TRUE(waitFor(app, "text", "I have a problem with an order"));
  ASSERT_TRUE(waitFor(app, "identifier", "support.orderBoard"));
  ASSERT_TRUE(tap(app, "support.order.0"));
  EXPECT_TRUE(waitFor(app, "text", "What went wrong with this order?"));
  // The same identifier as the first question tapped, now for the question about the chosen order;
  // the wait before it gives that question time to arrive.
  ASSERT_TRUE(tap(app, "support.question.0"));
  EXPECT_TRUE(waitFor(app, "text", "Sorry! Which items were missing?"));
  ASSERT_NO_FATAL_FAILURE(writeInChat(app, "The drinks"));
  EXPECT_TRUE(waitFor(app, "text", "The drinks"));
}

void openSupportFromHelp(AppProcess& app) {
  ASSERT_NO_FATAL_FAILURE(account_steps::openAccountRow(app, "help"));
  ASSERT_TRUE(waitFor(app, "identifier", "HelpView"));
  ASSERT_TRUE(revealInScroll(app, "help.contact", "help.chat"));
  ASSERT_TRUE(tap(app, "help.contact"));
  ASSERT_TRUE(waitFor(app, "identifier", "SupportChatVC"));
}

}  // namespace yumbora::testing::chat_steps
