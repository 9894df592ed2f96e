// The support chat screen over scripted answers: the boards as the diner sees and taps them, and the orders
// request's retry.
#include <gtest/gtest.h>

#include "ScriptedChatTransport.h"
#include "chat/SupportBoardHeight.h"
#include "chat/SupportChatViewCell.h"
#include "chat/SupportChatViewController.h"
#include "tests/support/ScreenTest.h"

namespace yumbora::testing {
namespace support_chat_screen_test {

using platform::foundation::Json;
using platform::ui::AnyView;

// Answers the greeting request: the outer "question" becomes the greeting row, the inner list the
// board. The first inner entry has no type and ends up as the board's heading, so
// "support.question.0" is the second entry, the one about an order.
const Json kTopics =
    Json::array({{{"question", "Hi there!"},
                  {"questions", Json::array({{{"question", "Please choose a topic"}},
                                             {{"question", "A problem with an order"}, {"type", "order_help"}}})}}});

// Order i has id 6000 + i and number "YB" + i, so choosing YB4 must send 6004. Status, date and
// time are filled in because they become texts that the board shows and is measured by.
Json screenOrders(int count) {
  Json data = Json::array();
  for (int i = 0; i < count; ++i)
    data.push_back({{"id", 6000 + i},
                    {"order_number", "YB" + std::to_string(i)},
                    {"status", "delivered"},
                    {"delivery_date", "2024-06-05"},
                    {"delivery_time", "07:30 PM"},
                    {"restaurant", {{"restaurant_name", "Pizza Place"}}}});
  return Json{{"data", data}};
}

struct SupportChatScreenTest : ScreenTest {
  SupportChatScreenTest() : ScreenTest("yumbora-support-chat-screen") {}
  std::shared_ptr<ScriptedChatTransport> transport = std::make_shared<ScriptedChatTransport>();

  void SetUp() override {
    ScreenTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so this check keeps
    // signIn from running on a screen that was not set up.
    if (HasFatalFailure()) return;
    signIn();
  }
  // The greeting, "Hello", and the topic board's order question chosen, on a screen of its own for each `run`.
  void askAboutAnOrder(const std::string& run = "first") {
    show(AnyView(SupportChatViewController(false, transport)).id(run));
    // Answers go by position in sent: 0 is the message list, left empty here, and 1 the greeting
    // with its topics. Each must have been sent before it can be answered.
    ASSERT_FALSE(transport->sent.empty());
    transport->answer(0, Json::array());
    ASSERT_EQ(transport->sent.size(), 2u);
    transport->answer(1, kTopics);
    ASSERT_TRUE(waitForText("Hi there!"));
    ASSERT_TRUE(host->tapIdentifier("chat.input"));
    ASSERT_TRUE(host->type("Hello"));
    ASSERT_TRUE(host->tapIdentifier("chat.send"));
    // The post of "Hello" has not been answered at this point, so the board must come without
    // waiting for it.
    ASSERT_TRUE(waitFor("support.questionBoard"));
    EXPECT_TRUE(showsText("Please choose a topic"));
    EXPECT_FALSE(host->tapText("Please choose a topic")) << "the heading is no choice";
    EXPECT_EQ(transport->countTo("orders/"), 0u);
    ASSERT_TRUE(host->tapIdentifier("support.question.0"));
    settle();
    ASSERT_TRUE(showsText("A problem with an order"));
    ASSERT_EQ(transport->countTo("orders/"), 1u);
  }
};

TEST_F(SupportChatScreenTest, AFailedOrdersRequestAsksAgainAndYesRepeatsIt) {
  struct Case {
    const char* button;
    std::size_t requests;
  };
  // The count includes the first, failed request: Yes adds a second one, No leaves it at one.
  for (const auto& c : std::vector<Case>{{"Yes", 2}, {"No", 1}}) {
    SCOPED_TRACE(c.button);
    // A new transport per pass starts indexes and counts from zero again, which askAboutAnOrder
    // relies on.
    transport = std::make_shared<ScriptedChatTransport>();
    // An ASSERT inside the helper leaves the helper alone; the wrapper is what stops the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(askAboutAnOrder(c.button));
    // open gives an optional index, followed unchecked because the helper has just asserted that
    // one orders request was sent. An answer of nullopt stands for a failed request.
    transport->answer(*transport->open("orders/"), std::nullopt);
    ASSERT_TRUE(waitForText("Failed to get orders, Do you want to try again?"));
    ASSERT_TRUE(host->tapText(c.button));
    settle();
    EXPECT_FALSE(showsText("Failed to get orders, Do you want to try again?"));
    EXPECT_EQ(transport->countTo("orders/"), c.requests);
    EXPECT_TRUE(shows("chat.input")) << "the input bar stays";
  }
}

TEST_F(SupportChatScreenTest, TheOrderBoardUnfoldsOnceAndItsOrderStartsTheOrdersQuestions) {
  ASSERT_NO_FATAL_FAILURE(askAboutAnOrder());
  // Five lies between the limits: more than the three orders of a folded board, fewer than the six
  // an unfolded one can hold.
  transport->answer(*transport->open("orders/"), screenOrders(5));
  ASSERT_TRUE(waitFor("support.orderBoard"));
  EXPECT_TRUE(showsText("Hello, Please select your order for which you seek support"));
  EXPECT_TRUE(showsText("Placed on Wed 05th Jun at 19:30"));
  EXPECT_TRUE(showsText("Your Order Was Delivered"));
  {
    // The board is as tall as its texts measured in their fonts at the board's width, and its rows fill it.
    std::vector<OrderModel> orders(5);
    // These must repeat the texts of screenOrders, since the expected height is measured from
    // them; changing one without the other breaks the comparison. The ids stay unset, as no text
    // shows them.
    for (int i = 0; i < 5; ++i) {
      orders[i].orderNo = "YB" + std::to_string(i);
      orders[i].status = "delivered";
      orders[i].deliveryDate = "2024-06-05";
      orders[i].deliveryTime = "07:30 PM";
      orders[i].restaurant.restaurantName = "Pizza Place";
    }
    const double measured = supportBoardHeight(orderBoardLines(orders, false));
    const auto* board = host->findIdentifier("support.orderBoard");
    ASSERT_NE(board, nullptr);
    EXPECT_NEAR(board->drawnFrame().height(), measured + 12, 0.5) << "6 points above and below the rows";
    // Adds up the folded board's five rows, heading and "other order" included, to show that they
    // take up the measured height without the 12 points of margin.
    double rows = 0;
    for (const char* row :
         {"support.board.heading", "support.order.0", "support.order.1", "support.order.2", "support.otherOrder"}) {
      const auto* node = host->findIdentifier(row);
      ASSERT_NE(node, nullptr) << row;
      rows += node->drawnFrame().height();
    }
    EXPECT_NEAR(rows, measured, 0.5);
  }
  EXPECT_FALSE(shows("chat.input")) << "the board waits for a choice";
  EXPECT_FALSE(shows("support.order.3"));
  ASSERT_TRUE(host->tapIdentifier("support.otherOrder"));
  settle();
  EXPECT_TRUE(shows("support.order.4"));
  EXPECT_FALSE(shows("support.otherOrder")) << "five orders fit unfolded";

  ASSERT_TRUE(host->tapIdentifier("support.order.4"));
  settle();
  EXPECT_FALSE(shows("support.orderBoard"));
  EXPECT_TRUE(showsText("Order #YB4 from Pizza Place"));
  bool askedTheOrdersQuestions = false;
  for (const auto& sent : transport->sent) {
    if (sent.request.endpoint == "chat/chat-order-question") askedTheOrdersQuestions = true;
    // Just the message naming the order may carry an id: YB4 goes out as "6004", while earlier
    // texts such as "Hello" must have none. value() falls back to an empty string, so a missing
    // order_id and an empty one count alike.
    if (sent.request.method == "POST" && sent.request.endpoint == "chat/")
      EXPECT_EQ(sent.request.parameters.value("order_id", std::string()),
                sent.request.parameters.value("message", std::string()) == "Order #YB4 from Pizza Place"
                    ? "6004"
                    : std::string())
          << sent.request.parameters.dump();
  }
  EXPECT_TRUE(askedTheOrdersQuestions);
}

// Message numbers start at 1 and row identifiers at 0, so replies 1 to 20 fill chat.text.0 to
// chat.text.19, and reply 22 becomes chat.text.21.
Json supportReplies(std::int64_t first, std::int64_t last) {
  return storedChatMessages(first, last, "Support ", ": we are looking into it for you now");
}

// As the order-help chat does, the support chat opens on its newest row, and rows that come while the diner reads
// further up are counted on the badge instead of moving the list.
TEST_F(SupportChatScreenTest, TheListOpensOnItsNewestRowAndCountsWhatArrivesWhileTheDinerReadsAbove) {
  show(AnyView(SupportChatViewController(true, transport)));
  ASSERT_FALSE(transport->sent.empty());
  transport->answer(0, supportReplies(1, 20));
  settle();
  EXPECT_TRUE(shownWholeInList("chat.text.19")) << "the first load shows the newest row";
  // With the oldest row out of view the list must be longer than the screen; otherwise the check
  // above would hold at any scroll position.
  EXPECT_FALSE(shownWholeInList("chat.text.0"));

  ASSERT_TRUE(host->scroll(host->findType("ScrollView"), {0, -5000}));
  settle();
  const auto before = transport->sent.size();
  // Time is moved on by hand, and exactly one request must follow. Its index equals the size taken
  // beforehand, which is why the poll is answered at that position.
  host->advance(std::chrono::seconds(30));
  ASSERT_EQ(transport->sent.size(), before + 1) << "the poll";
  transport->answer(before, supportReplies(21, 22));
  settle();
  EXPECT_FALSE(shownWholeInList("chat.text.21")) << "the diner stays where they read";
  ASSERT_TRUE(shows("chat.newMessages"));
  ASSERT_TRUE(host->tapIdentifier("chat.newMessages"));
  settle();
  EXPECT_TRUE(shownWholeInList("chat.text.21")) << "the badge takes the diner to the end";
}

// What kind of row each entry is: the first rule that matches, a held picture or voice note winning over the
// entry's kind.
TEST(SupportChatRowKindTest, TheFirstRuleThatMatchesPicksTheRow) {
  struct Case {
    const char* entry;
    bool picture;
    bool audio;
    std::int64_t isAttach;
    MessageType type;
    SupportChatRowKind kind;
  };
  // A held picture wins over a held voice note and over isAttach 2. With nothing held, isAttach 1
  // means a picture, even on a board type, and 2 a voice note. After that the type decides;
  // kImageMessage with nothing attached ends up as orderBoard, not as image.
  const std::vector<Case> cases{
      {"plain text", false, false, 0, MessageType::kTextMessage, SupportChatRowKind::text},
      {"the diner's picture before it is sent", true, false, 0, MessageType::kTextMessage, SupportChatRowKind::image},
      {"a picture and a voice note held", true, true, 2, MessageType::kAudioMessage, SupportChatRowKind::image},
      {"a service picture", false, false, 1, MessageType::kTextMessage, SupportChatRowKind::image},
      {"a service voice note with no data yet", false, false, 2, MessageType::kTextMessage,
       SupportChatRowKind::voiceNote},
      {"a held voice note", false, true, 0, MessageType::kTextMessage, SupportChatRowKind::voiceNote},
      {"the question board", false, false, 0, MessageType::kSupportBoardMessage, SupportChatRowKind::questionBoard},
      {"the order board", false, false, 0, MessageType::kOrderBoardMessage, SupportChatRowKind::orderBoard},
      {"an image kind with nothing attached", false, false, 0, MessageType::kImageMessage,
       SupportChatRowKind::orderBoard},
      {"a board kind with a picture attached", false, false, 1, MessageType::kSupportBoardMessage,
       SupportChatRowKind::image},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    MessagesCellData row;
    if (c.picture) row.imgMessage = platform::ui::uikit::Image();
    if (c.audio) row.audioFile = std::vector<std::uint8_t>{1, 2, 3};
    row.isAttach = c.isAttach;
    row.type = c.type;
    EXPECT_EQ(supportChatRowKind(row), c.kind);
  }
}

// A text the diner could not send carries the mark in its own room left of the bubble, which re-sends it; support's
// rows and the diner's sent rows carry none.
TEST_F(SupportChatScreenTest, OnlyTheDinersFailedTextCarriesTheFailedMark) {
  show(AnyView(SupportChatViewController(true, transport)));
  ASSERT_FALSE(transport->sent.empty());
  // Two support replies take rows 0 and 1, so the diner's text becomes row 2 and its mark
  // chat.failed.2.
  transport->answer(0, supportReplies(1, 2));
  settle();
  ASSERT_TRUE(waitFor("chat.text.1"));
  ASSERT_TRUE(host->tapIdentifier("chat.input"));
  ASSERT_TRUE(host->type("Where is my rider?"));
  ASSERT_TRUE(host->tapIdentifier("chat.send"));
  settle();
  // The method has to be given, because the post and the fetch of messages share the endpoint
  // chat/.
  const auto post = transport->open("chat/", "POST");
  ASSERT_TRUE(post);
  transport->answer(*post, std::nullopt);
  settle();
  ASSERT_TRUE(waitFor("chat.failed.2"));
  EXPECT_FALSE(shows("chat.failed.0")) << "support's rows never carry it";
  EXPECT_FALSE(shows("chat.failed.1"));
  const auto* mark = host->findIdentifier("chat.failed.2");
  const auto* bubble = host->findIdentifier("chat.text.2");
  ASSERT_NE(bubble, nullptr);
  // The mark's 35-pt room ends where the bubble starts.
  EXPECT_NEAR(bubble->drawnFrame().minX() - mark->drawnFrame().maxX(), 0, 0.5);
  // Tapping the mark asks first, and the test ends at that question.
  ASSERT_TRUE(host->tapIdentifier("chat.failed.2"));
  ASSERT_TRUE(waitForText("Message failed to send do you want to resend message?"));
}

}  // namespace support_chat_screen_test
}  // namespace yumbora::testing
