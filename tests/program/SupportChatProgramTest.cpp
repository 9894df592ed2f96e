// The support chat through the real program: opened by support's push as a cover without the greeting, which Back
// closes; then from the help screen, with its greeting, the topic board headed by its first entry, the order board
// unfolded to more orders, an order's questions, a message about that order, support's answer arriving with its
// push, and Back to the help page. The stand-in keeps the order's id with every message about it.
#include <gtest/gtest.h>

#include "tests/program/AppProcess.h"
#include "tests/program/ChatSteps.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace support_chat_program_test {

using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;

struct SupportFolder : testing::ProgramFolder {
  SupportFolder() : ProgramFolder("yumbora-support-program-") {}
};

void writeToSupport(AppProcess& app, const std::string& text) {
  ASSERT_TRUE(tap(app, "chat.input"));
  ASSERT_TRUE(typeText(app, text));
  ASSERT_TRUE(tap(app, "chat.send"));
  EXPECT_TRUE(waitFor(app, "text", text));
}

TEST(SupportChatProgram, FromHelpToAnOrdersQuestionAndSupportsAnswer) {
  SupportFolder folder;
  testing::chat_steps::useTheChatDevices();
  signInOnFirstRun(folder.path, testing::demoDinerHomeAddress("51.5", "-0.1"));
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const auto seeded = storedRecords(folder.path, "support_message", 1);
  auto app = startApp(folder.path, "second.log");
  auto serviceUrl = serviceUrlOf(*app);
  ASSERT_TRUE(serviceUrl);
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));

  // Support's push opens the chat as a cover, without the greeting; Back closes the cover.
  ASSERT_TRUE(tapPush(*app, {{"type", "quillmerechat"}}));
  ASSERT_TRUE(waitFor(*app, "identifier", "SupportChatVC"));
  ASSERT_TRUE(waitFor(*app, "text", "Thanks, we have refunded the missing drink."));
  ASSERT_TRUE(testing::settle(*app));
  EXPECT_FALSE(isShown(*app, "text", "Hi there! What can we help you with today?")) << "no greeting for a push";
  ASSERT_TRUE(tap(*app, "header.back"));
  EXPECT_TRUE(waitGone(*app, "identifier", "SupportChatVC"));
  EXPECT_TRUE(waitFor(*app, "identifier", "tabbar"));

  ASSERT_NO_FATAL_FAILURE(testing::chat_steps::openSupportFromHelp(*app));
  ASSERT_TRUE(waitFor(*app, "text", "Hi there! What can we help you with today?"));
  ASSERT_NO_FATAL_FAILURE(writeToSupport(*app, "Hello"));

  // The board heads with its first entry, which is no choice.
  ASSERT_TRUE(waitFor(*app, "identifier", "support.questionBoard"));
  EXPECT_TRUE(isShown(*app, "text", "Please choose a topic"));
  EXPECT_TRUE(isShown(*app, "identifier", "support.board.heading"));
  ASSERT_TRUE(tap(*app, "support.question.0"));
  EXPECT_TRUE(waitFor(*app, "text", "I have a problem with an order"));

  ASSERT_TRUE(waitFor(*app, "identifier", "support.orderBoard"));
  EXPECT_TRUE(isShown(*app, "text", "Hello, Please select your order for which you seek support"));
  EXPECT_FALSE(isShown(*app, "identifier", "support.order.3")) << "three orders at first";
  // The board's last row may sit below the fold: the diner scrolls down to it.
  ASSERT_TRUE(testing::revealInScroll(*app, "support.otherOrder", "support.orderBoard"));
  ASSERT_TRUE(tap(*app, "support.otherOrder"));
  ASSERT_TRUE(waitFor(*app, "identifier", "support.order.3"));
  // The unfolded board may reach below the fold: the diner scrolls down to the order.
  ASSERT_TRUE(testing::revealInScroll(*app, "support.order.3", "support.orderBoard"));
  ASSERT_TRUE(tap(*app, "support.order.3"));
  ASSERT_TRUE(waitFor(*app, "text", "What went wrong with this order?"));
  ASSERT_TRUE(tap(*app, "support.question.1"));
  EXPECT_TRUE(waitFor(*app, "text", "Sorry for the wait. How late was it?"));
  ASSERT_NO_FATAL_FAILURE(writeToSupport(*app, "About forty minutes"));

  // Support answers; its push brings it at once.
  ASSERT_EQ(postToStandIn(*serviceUrl, "/test-mode/chat/reply",
                          {{"customer_id", "1"}, {"message", "Sorry! We have refunded the delivery fee."}}),
            200);
  EXPECT_TRUE(waitFor(*app, "text", "Sorry! We have refunded the delivery fee."));
  // Back leaves the chat for the help page it came from.
  ASSERT_TRUE(tap(*app, "header.back"));
  EXPECT_TRUE(waitGone(*app, "identifier", "SupportChatVC"));
  EXPECT_TRUE(waitFor(*app, "identifier", "HelpView"));

  ASSERT_TRUE(testing::settle(*app));
  ASSERT_TRUE(testing::quitAndExit(*app));

  // What the stand-in keeps: the chosen order by its id, and the message after it about the same order.
  std::map<std::string, std::int64_t> orderIdByNumber;
  for (const auto& [id, order] : storedRecords(folder.path, "order", 1))
    orderIdByNumber[order.value("order_number", std::string())] = id;
  std::int64_t chosenOrder = 0;
  std::optional<std::int64_t> laterMessageOrder;
  const auto stored = storedSince(folder.path, "support_message", 1, seeded);
  ASSERT_FALSE(stored.empty());
  for (const auto& [id, message] : stored) {
    const auto text = message.value("message", std::string());
    EXPECT_EQ(message.value("admin", -1), text.starts_with("Sorry! We have") ? 1 : 0) << text;
    if (text.starts_with("Order #YB")) {
      const auto number = text.substr(7, text.find(' ', 7) - 7);
      ASSERT_TRUE(orderIdByNumber.contains(number)) << text;
      chosenOrder = orderIdByNumber[number];
      EXPECT_EQ(message.value("order_id", std::int64_t{0}), chosenOrder) << "the order's id, not its number";
    }
    if (text == "About forty minutes") laterMessageOrder = message.value("order_id", std::int64_t{0});
  }
  EXPECT_NE(chosenOrder, 0) << "the chosen order's message was stored";
  EXPECT_EQ(laterMessageOrder, chosenOrder);
}

}  // namespace support_chat_program_test
}  // namespace yumbora
