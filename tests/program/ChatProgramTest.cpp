// The chats through the real program: the order-help chat opened from a restaurant's chat push, with a text, a
// picture and a voice note sent and a restaurant's reply arriving; and the support chat with its boards.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/program/AppProcess.h"
#include "tests/program/ChatSteps.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace chat_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;
namespace chat_steps = testing::chat_steps;

struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-chat-program-") {}
};

const Json kChatHome = testing::demoDinerHomeAddress("51.5", "-0.1");

// A signed-in app on a fresh folder, and the address of its embedded service.
std::unique_ptr<AppProcess> signedInApp(const TempFolder& folder, std::string& serviceUrl) {
  testing::chat_steps::useTheChatDevices();
  signInOnFirstRun(folder.path, kChatHome);
  if (::testing::Test::HasFatalFailure()) return nullptr;
  auto app = startApp(folder.path, "second.log");
  auto url = serviceUrlOf(*app);
  if (!url) {
    std::cerr << "the second run named no service\n";
    return nullptr;
  }
  serviceUrl = *url;
  return app;
}

TEST(ChatProgram, TheOrderHelpChatOpensFromItsPushSendsEveryKindOfMessageAndHearsTheRestaurant) {
  TempFolder folder;
  std::string serviceUrl;
  auto app = signedInApp(folder, serviceUrl);
  ASSERT_TRUE(app);
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));

  // The chat about the order under way at Spice Route, opened from the restaurant's chat push.
  ASSERT_TRUE(tapPush(*app, {{"order_id", "5046"}, {"type", "restaurantchat"}, {"restaurant_id", "13"}}));
  ASSERT_TRUE(waitFor(*app, "identifier", "ChatVC"));
  // The chat so far, as the service keeps it.
  EXPECT_TRUE(waitFor(*app, "text", "Sorry about that! We are looking into it now."));
  EXPECT_TRUE(waitFor(*app, "identifier", "chat.image.1"));
  EXPECT_TRUE(waitFor(*app, "identifier", "chat.voice.3"));

  ASSERT_NO_FATAL_FAILURE(chat_steps::sendATextAPhotoAndAVoiceNote(*app, 4));

  // The restaurant answers; the next poll brings it, and its push comes too.
  ASSERT_EQ(chat_steps::restaurantReplies(serviceUrl, "A fresh naan is on its way"), 200);
  EXPECT_TRUE(waitFor(*app, "text", "A fresh naan is on its way"));
  EXPECT_TRUE(waitForNotification(*app));
  EXPECT_TRUE(testing::quitAndExit(*app));
}

// Tracking opened from an order push is a cover; its Help opens the order's chat in place of the cover. There a
// text, a photo from the camera and a voice note from the microphone show at once and are stored; the restaurant's
// reply without a push comes with the next poll, and one with its push at once.
TEST(ChatProgram, TrackingsHelpOpensTheOrdersChatWhereEveryKindOfMessageGoesAndBothRepliesArrive) {
  TempFolder folder;
  std::string serviceUrl;
  auto app = signedInApp(folder, serviceUrl);
  ASSERT_TRUE(app);
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  ASSERT_TRUE(tapPush(*app, {{"order_id", "5046"}, {"type", "order"}, {"order_status", "Accepted"}}));
  ASSERT_TRUE(waitFor(*app, "identifier", "OrderTrakingView"));
  ASSERT_TRUE(waitFor(*app, "identifier", "tracking.restaurantName"));
  ASSERT_TRUE(testing::revealInScroll(*app, "tracking.help", "tracking.restaurantName"));
  ASSERT_TRUE(tap(*app, "tracking.help"));
  ASSERT_TRUE(waitFor(*app, "identifier", "ChatVC"));
  EXPECT_TRUE(waitGone(*app, "identifier", "OrderTrakingView")) << "the cover closed";
  EXPECT_TRUE(waitFor(*app, "text", "Sorry about that! We are looking into it now.")) << "the order's own chat";
  ASSERT_TRUE(waitFor(*app, "identifier", "chat.text.4")) << "the opening message about the order";
  ASSERT_NO_FATAL_FAILURE(chat_steps::sendATextAPhotoAndAVoiceNote(*app, 5));

  ASSERT_EQ(chat_steps::restaurantReplies(serviceUrl, "Checking with the kitchen", false), 200);
  EXPECT_TRUE(waitFor(*app, "text", "Checking with the kitchen")) << "the poll brings it";
  ASSERT_EQ(chat_steps::restaurantReplies(serviceUrl, "A fresh naan is on its way"), 200);
  EXPECT_TRUE(waitFor(*app, "text", "A fresh naan is on its way", 25)) << "its push brings it";
  EXPECT_TRUE(waitForNotification(*app));
  ASSERT_TRUE(testing::settle(*app));
  EXPECT_TRUE(testing::quitAndExit(*app));

  // What the stand-in keeps: last of the diner's messages, the text, photo and voice note about the order, with
  // their files.
  std::vector<Json> sent;
  for (const auto& [id, message] : storedRecords(folder.path, "order_help_message", 1))
    if (message.value("admin", 0) == 0) sent.push_back(message);
  ASSERT_GE(sent.size(), 3u);
  sent.erase(sent.begin(), sent.end() - 3);
  EXPECT_EQ(sent[0]["message"], "The naan is missing");
  EXPECT_EQ(sent[1]["is_attach"], 1);
  EXPECT_EQ(sent[2]["is_attach"], 2);
  for (const auto& message : sent) {
    EXPECT_EQ(message["order_id"], 5046) << message.dump();
    if (message["is_attach"] != 0) EXPECT_FALSE(message.value("attachment", "").empty()) << message.dump();
  }
}

TEST(ChatProgram, TheSupportChatGreetsOffersItsBoardsAndTakesAMessage) {
  TempFolder folder;
  std::string serviceUrl;
  auto app = signedInApp(folder, serviceUrl);
  ASSERT_TRUE(app);
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  ASSERT_NO_FATAL_FAILURE(chat_steps::openSupportFromHelp(*app));
  ASSERT_NO_FATAL_FAILURE(chat_steps::askSupportAboutAnOrder(*app));
  ASSERT_TRUE(testing::settle(*app));
  EXPECT_TRUE(testing::quitAndExit(*app));
}

}  // namespace chat_program_test
}  // namespace yumbora
