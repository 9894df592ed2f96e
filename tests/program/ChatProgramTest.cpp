// The chats through the real program: the order-help chat opened from a restaurant's chat push, with a text, a
// photo from the camera and a held voice note sent and a restaurant's reply arriving; and the support chat with
// its boards.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>

#include "tests/program/AppProcess.h"
#include "tests/program/DemoDiner.h"

namespace yumbora {
namespace chat_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;

struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-chat-program-") {}
};

const Json kChatHome = {{"id", 1},
                        {"title", "Home"},
                        {"address", "1 High Street"},
                        {"zipcode", "YB1 2AB"},
                        {"latitude", "51.5"},
                        {"longitude", "-0.1"}};

fs::path dishPhoto() { return fs::path(__FILE__).parent_path() / "../../service/seed/chat/seed-dish-photo.png"; }

std::unique_ptr<AppProcess> startChatApp(const TempFolder& folder, const std::string& errorName) {
  // The machine's picker holds the seed's dish photo; the microphone is the spoken sample; sound goes nowhere.
  ::setenv("YUMBORA_PICKER_IMAGE", dishPhoto().c_str(), 1);
  ::setenv("YUMBORA_MICROPHONE", "fixture", 1);
  ::setenv("YUMBORA_AUDIO_OUTPUT", "sink", 1);
  return testing::startHeadlessApp(YUMBORA_APP_PROGRAM, folder.path, errorName);
}

bool waitFor(AppProcess& app, const char* key, const std::string& value, double seconds = 30) {
  return testing::waitForElement(app, key, value, seconds);
}

bool tap(AppProcess& app, const std::string& identifier) {
  auto answer = testing::tapSettled(app, "identifier", identifier);
  return answer && (*answer)["ok"] == true && (*answer)["handled"] == true;
}

// A signed-in app on a fresh folder, and the address of its embedded service.
std::unique_ptr<AppProcess> signedInApp(const TempFolder& folder, std::string& serviceUrl) {
  {
    auto first = startChatApp(folder, "first.log");
    auto url = first->awaitErrorLine("yumbora: embedded service on ");
    auto token = first->awaitErrorLine("FCM registration token: ");
    if (!url || !token) {
      std::cerr << "the first run named " << (url ? "no push token" : "no service") << '\n';
      return nullptr;
    }
    testing::signInAsTheDemoDiner(folder.path, *url, *token, kChatHome);
    if (!testing::quitAndExit(*first)) {
      std::cerr << "the first run did not end when asked\n";
      return nullptr;
    }
  }
  auto app = startChatApp(folder, "second.log");
  auto url = app->awaitErrorLine("yumbora: embedded service on ");
  if (!url) {
    std::cerr << "the second run named no service\n";
    return nullptr;
  }
  serviceUrl = *url;
  return app;
}

int reply(const std::string& serviceUrl, const httplib::Params& fields) {
  httplib::Client client(serviceUrl);
  auto result = client.Post("/test-mode/chat/reply", fields);
  return result ? result->status : 0;
}

TEST(ChatProgram, TheOrderHelpChatOpensFromItsPushSendsEveryKindOfMessageAndHearsTheRestaurant) {
  TempFolder folder;
  std::string serviceUrl;
  auto app = signedInApp(folder, serviceUrl);
  ASSERT_TRUE(app);
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));

  // The chat about the order under way at Spice Route, opened from the restaurant's chat push.
  auto tapped = app->command(
      Json{{"command", "push"},
           {"payload", {{"data", {{"order_id", "5046"}, {"type", "restaurantchat"}, {"restaurant_id", "13"}}}}},
           {"tap", true}});
  ASSERT_TRUE(tapped && (*tapped)["ok"] == true);
  ASSERT_TRUE(waitFor(*app, "identifier", "ChatVC"));
  // The chat so far, as the service keeps it.
  EXPECT_TRUE(waitFor(*app, "text", "Sorry about that! We are looking into it now."));
  EXPECT_TRUE(waitFor(*app, "identifier", "chat.image.1"));
  EXPECT_TRUE(waitFor(*app, "identifier", "chat.voice.3"));

  // A text.
  ASSERT_TRUE(tap(*app, "chat.input"));
  ASSERT_TRUE(app->command(Json{{"command", "type"}, {"text", "The naan is missing"}}));
  ASSERT_TRUE(tap(*app, "chat.send"));
  EXPECT_TRUE(waitFor(*app, "text", "The naan is missing"));

  // A photo from the camera, which films the seed's dish photo.
  auto camera = app->command(Json{{"command", "camera"}, {"picture", dishPhoto().string()}});
  ASSERT_TRUE(camera && (*camera)["ok"] == true);
  ASSERT_TRUE(tap(*app, "chat.attach"));
  ASSERT_TRUE(waitFor(*app, "text", "Take photo"));
  auto taken = testing::tapSettled(*app, "text", "Take photo");
  ASSERT_TRUE(taken && (*taken)["ok"] == true);
  EXPECT_TRUE(waitFor(*app, "identifier", "chat.image.5", 60));

  // A voice note from the microphone: the record button held, then let go.
  ASSERT_TRUE(waitFor(*app, "identifier", "chat.mic"));
  ASSERT_TRUE(testing::settle(*app, 60));
  auto held = app->command(Json{{"command", "hold"}, {"identifier", "chat.mic"}, {"seconds", 2.5}});
  ASSERT_TRUE(held && (*held)["ok"] == true && (*held)["handled"] == true);
  EXPECT_TRUE(waitFor(*app, "identifier", "chat.voice.6", 60));
  ASSERT_TRUE(testing::settle(*app, 60));
  EXPECT_FALSE(waitFor(*app, "identifier", "chat.failed.4", 1)) << "the text was stored";
  EXPECT_FALSE(waitFor(*app, "identifier", "chat.failed.5", 1)) << "the photo was stored";
  EXPECT_FALSE(waitFor(*app, "identifier", "chat.failed.6", 1)) << "the voice note was stored";

  // The restaurant answers; the next poll brings it, and its push comes too.
  ASSERT_EQ(
      reply(serviceUrl, {{"customer_id", "1"}, {"restaurant_id", "13"}, {"message", "A fresh naan is on its way"}}),
      200);
  EXPECT_TRUE(waitFor(*app, "text", "A fresh naan is on its way", 70));
  auto pushed =
      app->command(Json{{"command", "wait"}, {"notification", true}, {"timeout", 30}}, std::chrono::seconds(60));
  EXPECT_TRUE(pushed && (*pushed)["ok"] == true);
  EXPECT_TRUE(testing::quitAndExit(*app));
}

// Tracking opened from an order push is a cover; its Help opens the order's chat in place of the cover, and Back
// leaves the chat for the tab shell.
TEST(ChatProgram, TrackingsHelpOpensTheOrdersChatOverTheCoverItWasIn) {
  TempFolder folder;
  std::string serviceUrl;
  auto app = signedInApp(folder, serviceUrl);
  ASSERT_TRUE(app);
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  auto tapped = app->command(
      Json{{"command", "push"},
           {"payload", {{"data", {{"order_id", "5046"}, {"type", "order"}, {"order_status", "Accepted"}}}}},
           {"tap", true}});
  ASSERT_TRUE(tapped && (*tapped)["ok"] == true);
  ASSERT_TRUE(waitFor(*app, "identifier", "OrderTrakingView"));
  ASSERT_TRUE(waitFor(*app, "identifier", "tracking.restaurantName"));
  ASSERT_TRUE(testing::revealInScroll(*app, "tracking.help", "tracking.restaurantName"));
  ASSERT_TRUE(tap(*app, "tracking.help"));
  ASSERT_TRUE(waitFor(*app, "identifier", "ChatVC"));
  EXPECT_TRUE(testing::waitForElement(*app, "identifier", "OrderTrakingView", 20, true)) << "the cover closed";
  EXPECT_TRUE(waitFor(*app, "text", "Sorry about that! We are looking into it now.")) << "the order's own chat";
  ASSERT_TRUE(testing::settle(*app, 60));
  EXPECT_TRUE(testing::quitAndExit(*app));
}

TEST(ChatProgram, TheSupportChatGreetsOffersItsBoardsAndTakesAMessage) {
  TempFolder folder;
  std::string serviceUrl;
  auto app = signedInApp(folder, serviceUrl);
  ASSERT_TRUE(app);
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  ASSERT_TRUE(app->command(Json{{"command", "open-page"}, {"page", "contactyumbora"}}));
  ASSERT_TRUE(waitFor(*app, "identifier", "SupportChatVC"));
  ASSERT_TRUE(waitFor(*app, "text", "Hi there! What can we help you with today?"));
  ASSERT_TRUE(tap(*app, "chat.input"));
  ASSERT_TRUE(app->command(Json{{"command", "type"}, {"text", "Hello"}}));
  ASSERT_TRUE(tap(*app, "chat.send"));
  ASSERT_TRUE(waitFor(*app, "identifier", "support.questionBoard"));
  ASSERT_TRUE(tap(*app, "support.question.0"));
  EXPECT_TRUE(waitFor(*app, "text", "I have a problem with an order"));
  ASSERT_TRUE(waitFor(*app, "identifier", "support.orderBoard"));
  ASSERT_TRUE(tap(*app, "support.order.0"));
  EXPECT_TRUE(waitFor(*app, "text", "What went wrong with this order?"));
  ASSERT_TRUE(tap(*app, "support.question.0"));
  EXPECT_TRUE(waitFor(*app, "text", "Sorry! Which items were missing?"));
  ASSERT_TRUE(tap(*app, "chat.input"));
  ASSERT_TRUE(app->command(Json{{"command", "type"}, {"text", "The drinks"}}));
  ASSERT_TRUE(tap(*app, "chat.send"));
  EXPECT_TRUE(waitFor(*app, "text", "The drinks"));
  ASSERT_TRUE(testing::settle(*app, 60));
  EXPECT_TRUE(testing::quitAndExit(*app));
}

}  // namespace chat_program_test
}  // namespace yumbora
