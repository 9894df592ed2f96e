// The chat screens against the stand-in service on loopback.
#include <gtest/gtest.h>

#include "chat/ChatRestaurantViewController.h"
#include "chat/ChatView.h"
#include "chat/SupportChatViewController.h"
#include "tests/support/ScreenTest.h"

namespace yumbora::testing {
namespace chat_screens_test {

using platform::ui::AnyView;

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

}  // namespace chat_screens_test
}  // namespace yumbora::testing
