// The chat screens against the stand-in service on loopback.
#include <gtest/gtest.h>

#include "ScriptedChatTransport.h"
#include "app/PushRouting.h"
#include "chat/ChatRestaurantViewController.h"
#include "chat/ChatView.h"
#include "chat/ChatViewController.h"
#include "chat/SupportChatViewController.h"
#include "platform/foundation/JsonText.h"
#include "platform/media/audio/AudioSession.h"
#include "platform/ui/views/Text.h"
#include "tests/support/ScreenTest.h"

namespace yumbora::testing {
namespace chat_screens_test {

using platform::ui::AnyView;
using namespace std::chrono_literals;

struct ChatScreensTest : ScreenTest {
  ChatScreensTest() : ScreenTest("yumbora-chat-screens") {}
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    signIn();
  }
};

TEST_F(ChatScreensTest, TheDeclarativeChatShowsTheConversationAndSendsTheOpeningMessage) {
  OrderModel order;
  order.id = 5046;
  order.orderNo = "YB310322";
  order.restaurant.id = 13;
  show(AnyView(ChatView(order)));
  ASSERT_TRUE(waitForText("Sorry about that! We are looking into it now."));
  EXPECT_TRUE(waitFor("chat.image.1"));
  EXPECT_TRUE(waitFor("chat.voice.3"));
  ASSERT_TRUE(waitFor("chat.text.4")) << "the opening message";
  settle();
  EXPECT_FALSE(shows("chat.failed.4")) << "the service stored it";
}

TEST_F(ChatScreensTest, TheChatListFindsRestaurantsByName) {
  show(AnyView(ChatRestaurantViewController()));
  ASSERT_TRUE(waitFor("chatList.row.2"));
  EXPECT_TRUE(showsText("Spice Route"));
  EXPECT_TRUE(shows("chatList.unread.0")) << "Spice Route's replies are unread";
  EXPECT_FALSE(shows("chatList.unread.1"));
  ASSERT_TRUE(host->tapIdentifier("chatList.search"));
  ASSERT_TRUE(host->type("baan"));
  settle();
  EXPECT_TRUE(showsText("Baan Siam"));
  EXPECT_FALSE(showsText("Spice Route"));
}

TEST_F(ChatScreensTest, TheSupportChatGreetsTheDinerUnlessAPushOpenedIt) {
  show(AnyView(SupportChatViewController(false)));
  EXPECT_TRUE(waitForText("Hi there! What can we help you with today?"));
  show(AnyView(SupportChatViewController(true)).id("opened from a push"));
  ASSERT_TRUE(waitForText("Thanks, we have refunded the missing drink."));
  settle();
  EXPECT_FALSE(showsText("Hi there! What can we help you with today?"));
}

// A chat push shown while its own chat is on screen fetches at once, not at the next poll; one about another
// chat does not, and once the chat has gone nothing fetches.
TEST_F(ChatScreensTest, AChatPushWhileItsChatIsShownFetchesAtOnce) {
  auto push = [](const char* data) {
    routeForegroundPush(*platform::foundation::parseJson(std::string(R"({"data":)") + data + "}").value);
  };
  const char* thisChat = R"({"order_id":"5046","type":"restaurantchat","restaurant_id":"13"})";
  const char* support = R"({"type":"quillmerechat"})";
  struct Row {
    std::function<AnyView(std::shared_ptr<ChatTransport>)> screen;
    const char* itsPush;
    std::vector<const char*> otherPushes;
  };
  const std::vector<Row> rows{
      {[](std::shared_ptr<ChatTransport> transport) {
         return AnyView(ChatViewController(page::ChatView{.restaurantId = "13"}, false, std::move(transport)));
       },
       thisChat,
       {R"({"order_id":"5046","type":"restaurantchat","restaurant_id":"14"})", support,
        R"({"order_id":"5046","type":"order","order_status":"Preparing"})"}},
      {[](std::shared_ptr<ChatTransport> transport) {
         return AnyView(SupportChatViewController(true, std::move(transport)));
       },
       support,
       {thisChat}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.itsPush);
    auto transport = std::make_shared<ScriptedChatTransport>();
    show(row.screen(transport));
    ASSERT_EQ(transport->count("GET"), 1u) << "the first load";
    transport->answer(0, platform::foundation::Json::array());
    for (const char* other : row.otherPushes) push(other);
    settle();
    EXPECT_EQ(transport->count("GET"), 1u) << "pushes about other things fetch nothing";
    push(row.itsPush);
    EXPECT_EQ(transport->count("GET"), 2u) << "its own push fetches at once";
    transport->answer(1, platform::foundation::Json::array());

    show(AnyView(platform::ui::Text("elsewhere")).id(row.itsPush));
    push(row.itsPush);
    settle();
    EXPECT_EQ(transport->count("GET"), 2u) << "a chat no longer shown fetches nothing";
  }
}

// The record button held through the UI layer's press, on the host's virtual clock: going down records, a slide
// far enough towards the leading edge cancels, letting go sends what was held longer than a second.
TEST_F(ChatScreensTest, HoldingTheRecordButtonRecordsAndLettingGoSendsWhatWasHeld) {
  ::setenv("YUMBORA_MICROPHONE", "fixture", 1);
  struct Row {
    const char* name;
    std::chrono::milliseconds held;
    double slide;
    bool sent;
  };
  for (const Row& row :
       {Row{"held and let go", 2500ms, 0, true}, Row{"held a second", 1000ms, 0, false}, Row{"a tap", 0ms, 0, false},
        Row{"slid away", 2000ms, -80, false}, Row{"a small slide on the way", 2000ms, -20, true}}) {
    SCOPED_TRACE(row.name);
    platform::media::AudioSession::shared().reset();
    platform::media::AudioSession::shared().scriptRecordPermission(true);
    auto transport = std::make_shared<ScriptedChatTransport>();
    show(AnyView(ChatViewController(page::ChatView{.restaurantId = "13"}, false, transport)).id(row.name));
    ASSERT_EQ(transport->count("GET"), 1u);
    transport->answer(0, platform::foundation::Json::array());
    settle();
    const platform::ui::Node* mic = host->findIdentifier("chat.mic");
    ASSERT_NE(mic, nullptr);
    const platform::ui::Point at = mic->drawnFrame().center();

    ASSERT_TRUE(host->pressDown(at)) << "the record button takes the press";
    EXPECT_TRUE(shows("chat.record")) << "recording from the moment it went down";
    host->advance(row.held);
    const platform::ui::Point lifted{at.x + row.slide, at.y};
    if (row.slide != 0) {
      ASSERT_TRUE(host->pressMove(lifted));
      EXPECT_EQ(shows("chat.record"), row.sent) << "sliding far enough cancels at once";
    }
    ASSERT_TRUE(host->pressUp(lifted));
    EXPECT_FALSE(shows("chat.record"));
    EXPECT_EQ(transport->count("POST"), row.sent ? 1u : 0u);
    EXPECT_EQ(shows("chat.voice.0"), row.sent);
    if (row.sent) {
      const auto& sent = transport->sent.back().request;
      EXPECT_EQ(sent.parameters.value("is_attach", ""), "2") << sent.parameters.dump();
      ASSERT_TRUE(sent.upload);
      EXPECT_FALSE(sent.upload->bytes.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(VoiceNoteRecorder::defaultFile())) << "no recording is left behind";
  }
  platform::media::AudioSession::shared().reset();
}

// While the microphone is not allowed the record button records nothing and, tapped, says where to allow it.
TEST_F(ChatScreensTest, WithoutTheMicrophoneTheRecordButtonRemindsTheDiner) {
  platform::media::AudioSession::shared().reset();
  platform::media::AudioSession::shared().scriptRecordPermission(false);
  auto transport = std::make_shared<ScriptedChatTransport>();
  show(AnyView(ChatViewController(page::ChatView{.restaurantId = "13"}, false, transport)));
  transport->answer(0, platform::foundation::Json::array());
  settle();
  const platform::ui::Node* mic = host->findIdentifier("chat.mic");
  ASSERT_NE(mic, nullptr);
  EXPECT_FALSE(host->pressDown(mic->drawnFrame().center())) << "no hold to record";
  ASSERT_TRUE(host->tapIdentifier("chat.mic"));
  EXPECT_TRUE(showsText("Please allow microphone from settings to record audio"));
  EXPECT_FALSE(shows("chat.record"));
  platform::media::AudioSession::shared().reset();
}

}  // namespace chat_screens_test
}  // namespace yumbora::testing
