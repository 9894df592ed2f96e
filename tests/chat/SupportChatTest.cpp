/*
 * Drives the support chat's logic without a screen, with the test playing the server. The
 * fixture's open() starts a chat and answers its message list, say() sends a diner's text, and
 * later answers pick a request out of the transport by index or endpoint. Choices made through
 * didSelectQuestion and didSelectOrder change the engine's rows, which shown() turns into strings.
 * The order of answers matters, since a board can only appear once its questions or orders have
 * arrived. The closing tests cover the restaurant chat list: its search, its date texts and its
 * reload.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptedChatTransport.h"
#include "chat/RestaurantChatList.h"
#include "chat/SupportBoards.h"
#include "chat/SupportChat.h"
#include "platform/foundation/RunLoop.h"

namespace yumbora::testing {
namespace support_chat_test {

using platform::foundation::Json;
using platform::foundation::RunLoop;

// Two questions that lead different ways: the first, of type order_help, makes the chat ask for
// the diner's orders, while the second carries its answer in sub_question, which appears as a
// reply from support. Tests pick them from boardQuestions() by index, so their order here matters.
const Json kGeneral =
    Json::array({{{"question", "Hi there!"},
                  {"questions", Json::array({{{"question", "A problem with an order"}, {"type", "order_help"}},
                                             {{"question", "My account"},
                                              {"type", "account"},
                                              {"sub_question", Json::array({{{"question", "Go to Profile."}}})}}})}}});

// orders(0) gives an object whose "data" is an empty list, which is an answer with no orders and
// not the same as an object without "data". Ids are 5000 + i, so YB1 has id 5001.
Json orders(int count) {
  Json data = Json::array();
  for (int i = 0; i < count; ++i)
    data.push_back({{"id", 5000 + i},
                    {"order_number", "YB" + std::to_string(i)},
                    {"restaurant", {{"id", 1}, {"restaurant_name", "Pizza Place"}}}});
  return Json{{"data", data}};
}

std::vector<std::string> shown(SupportChat& chat) {
  std::vector<std::string> out;
  // Boards are told by type and written as a mark, since their content is read through
  // boardQuestions() and orders(); other rows are written as their text with the side that sent
  // it.
  for (const auto& row : chat.engine().rows()) {
    if (row->type == MessageType::kSupportBoardMessage)
      out.push_back("[questions]");
    else if (row->type == MessageType::kOrderBoardMessage)
      out.push_back("[orders]");
    else
      out.push_back((row->isAdmin ? "support: " : "me: ") + row->strMessage);
  }
  return out;
}

struct SupportChatTest : ::testing::Test {
  std::shared_ptr<ScriptedChatTransport> transport = std::make_shared<ScriptedChatTransport>();
  std::unique_ptr<SupportChat> chat;
  // Counts ordersFailed calls. It belongs to the fixture, not the chat, so a test that opens
  // several chats must reset it.
  int failures = 0;

  // Can be called again within a test, as the old chat is replaced. The transport must be replaced
  // first, because answer(0) means the first request sent through it.
  void open(bool fromNotification = false) {
    RunLoop::main().bindToCurrentThread();
    ChatEngineOptions base;
    base.customerId = [] { return std::optional<std::int64_t>(1); };
    base.sessionIsLive = [] { return true; };
    chat = std::make_unique<SupportChat>(fromNotification, transport, base);
    chat->ordersFailed = [this] { ++failures; };
    chat->engine().appear();
    // An empty message list leads on to the greeting, which is then request 1 unless the chat was
    // opened from a notification.
    transport->answer(0, Json::array());
  }
  const ChatRequest& request(std::size_t index) { return transport->sent.at(index).request; }
  // Needs at least one request, as size() - 1 wraps round to a huge index on an empty list; after
  // open() there is one.
  std::size_t last() { return transport->sent.size() - 1; }
  void say(const std::string& text) {
    // The order counts: sendText adds the diner's row, then afterDinerMessage puts the question
    // board below it.
    chat->engine().sendText(text, "now");
    chat->afterDinerMessage();
  }
};

TEST_F(SupportChatTest, TheGreetingLeadsToTheQuestionBoardAndAQuestionToTheOrders) {
  open();
  ASSERT_EQ(request(1).endpoint, "chat/chat-general-question/");
  EXPECT_EQ(request(1).parameters["id"], "1");
  transport->answer(1, kGeneral);
  EXPECT_TRUE(chat->showsInput());
  say("Hello");
  EXPECT_EQ(shown(*chat), (std::vector<std::string>{"support: Hi there!", "me: Hello", "[questions]"}));
  EXPECT_FALSE(chat->showsInput());
  EXPECT_FALSE(chat->engine().isPolling()) << "the board waits for the diner";

  // No board row is passed here, yet the choice still takes the board away and leaves the question
  // as the diner's own text in its place.
  chat->didSelectQuestion(chat->boardQuestions()[0]);
  EXPECT_EQ(shown(*chat), (std::vector<std::string>{"support: Hi there!", "me: Hello", "me: A problem with an order"}));
  auto ordersAsked = last();
  EXPECT_EQ(request(ordersAsked).endpoint, "orders/");
  EXPECT_EQ(request(ordersAsked).parameters["per_page"], "6");
  EXPECT_EQ(request(ordersAsked).parameters["completed"], "1");
  transport->answer(ordersAsked, orders(5));
  EXPECT_EQ(shown(*chat).back(), "[orders]");

  chat->didSelectOrder(chat->orders()[1]);
  EXPECT_EQ(shown(*chat).back(), "me: Order #YB1 from Pizza Place");
  bool askedOrderQuestions = false;
  for (const auto& sent : transport->sent) {
    // Looks through all requests instead of the newest, because choosing an order sends several at
    // once: its message, a fetch and the request for its questions.
    askedOrderQuestions = askedOrderQuestions || sent.request.endpoint == "chat/chat-order-question";
    if (sent.request.method == "POST" &&
        sent.request.parameters.value("message", "") == "Order #YB1 from Pizza Place") {
      EXPECT_EQ(sent.request.parameters["order_id"], "5001") << "the order's id";
    }
  }
  EXPECT_TRUE(askedOrderQuestions);
}

TEST_F(SupportChatTest, BoardAnswersOfEveryShape) {
  struct Case {
    const char* name;
    std::optional<Json> general;
    std::vector<std::string> rows;
  };
  // A greeting row needs a list with an entry. A number is turned into text and an entry without
  // "question" gives an empty row, while an empty list, an object and a failed request add
  // nothing.
  const std::vector<Case> cases{
      {"no greeting from an empty list", Json::array(), {}},
      {"an object is no list", Json{{"question", "x"}}, {}},
      {"a failed request", std::nullopt, {}},
      {"a numeric question", Json::array({{{"question", 12}}}), {"support: 12"}},
      {"no question", Json::array({Json::object()}), {"support: "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    transport = std::make_shared<ScriptedChatTransport>();
    open();
    transport->answer(1, c.general);
    EXPECT_EQ(shown(*chat), c.rows);
    EXPECT_TRUE(chat->showsInput());
  }
}

TEST_F(SupportChatTest, TheOrdersAnswerBringsTheBoardNoOrdersOrTheRetry) {
  struct Case {
    const char* name;
    std::optional<Json> answer;
    std::string lastRow;
    int failures;
  };
  // An empty "data" list brings support's text, but a missing one is treated like a failed
  // request: the diner's question stays the last row and ordersFailed runs once.
  const std::vector<Case> cases{
      {"orders", orders(2), "[orders]", 0},
      {"none", orders(0), std::string("support: ") + SupportChat::kNoOrdersText, 0},
      {"no data", Json::object(), "me: A problem with an order", 1},
      {"a failure", std::nullopt, "me: A problem with an order", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    transport = std::make_shared<ScriptedChatTransport>();
    failures = 0;
    open();
    transport->answer(1, kGeneral);
    say("Hello");
    chat->didSelectQuestion(chat->boardQuestions()[0]);
    transport->answer(last(), c.answer);
    EXPECT_EQ(shown(*chat).back(), c.lastRow);
    EXPECT_EQ(failures, c.failures);
  }
}

TEST_F(SupportChatTest, AQuestionWithASubQuestionShowsSupportsReplyAndResumesThePoll) {
  open();
  transport->answer(1, kGeneral);
  say("Hello");
  // The board has stopped the poll, so one more GET after the choice, with no time passing, is the
  // poll starting again.
  const auto before = transport->count("GET");
  chat->didSelectQuestion(chat->boardQuestions()[1]);
  EXPECT_EQ(shown(*chat),
            (std::vector<std::string>{"support: Hi there!", "me: Hello", "me: My account", "support: Go to Profile."}));
  EXPECT_EQ(transport->count("GET"), before + 1) << "the poll resumes at once";
}

// Finds the first row of the given type, or null when there is none. The caller holds the returned
// row, so a test can pass it to a choice again after the chat has dropped it.
MessageRow boardRow(SupportChat& chat, MessageType type) {
  for (const auto& row : chat.engine().rows())
    if (row->type == type) return row;
  return nullptr;
}

// The order's questions come back before the fetch the choice made: the fetch's message lands under the new
// board, and choosing on the board takes the board away, not the message; a second tap on it chooses nothing.
TEST_F(SupportChatTest, AChoiceTakesItsOwnBoardAwayOnce) {
  open();
  transport->answer(1, kGeneral);
  say("Hello");
  chat->didSelectQuestion(chat->boardQuestions()[0], boardRow(*chat, MessageType::kSupportBoardMessage));
  transport->answer(*transport->open("orders/", "GET"), orders(2));
  chat->didSelectOrder(chat->orders()[0], boardRow(*chat, MessageType::kOrderBoardMessage));
  const Json orderQuestions = Json::array(
      {{{"question", "What went wrong?"}, {"questions", Json::array({{{"question", "Items were missing"}}})}}});
  transport->answer(*transport->open("chat/chat-order-question", "GET"), orderQuestions);
  // Taken before the next answer arrives, because the agent's message then lands below the board
  // and the board is no longer the last row.
  auto board = boardRow(*chat, MessageType::kSupportBoardMessage);
  ASSERT_TRUE(board);
  transport->answer(*transport->open("chat/", "GET"),
                    Json::array({{{"id", 90}, {"message", "An agent has joined"}, {"admin", 1}}}));
  ASSERT_EQ(shown(*chat).back(), "support: An agent has joined");

  // A copy, so the same question can be handed over a second time after the board has gone.
  const auto question = chat->boardQuestions()[0];
  chat->didSelectQuestion(question, board);
  const auto after = shown(*chat);
  // The board stood between the first two of these rows, so its absence there shows that it went
  // and the message below it stayed.
  EXPECT_EQ(std::vector<std::string>(after.end() - 3, after.end()),
            (std::vector<std::string>{"me: Order #YB0 from Pizza Place", "support: An agent has joined",
                                      "me: Items were missing"}));
  const auto posts = transport->count("POST");
  chat->didSelectQuestion(question, board);
  EXPECT_EQ(shown(*chat), after) << "the board is gone";
  EXPECT_EQ(transport->count("POST"), posts) << "nothing sent twice";
}

// Choosing an order sends its line, asks for its questions and fetches at once; whichever answer comes first, the
// diner's line stands once, above the board of the order's questions.
TEST_F(SupportChatTest, TheChosenOrderStandsAboveItsQuestionsWhateverAnswersFirst) {
  using Step = std::pair<const char*, const char*>;  // endpoint, method
  const Step send{"chat/", "POST"}, fetch{"chat/", "GET"}, questions{"chat/chat-order-question", "GET"};
  // The trailing underscore keeps this name from hiding the function orders(), which the loop
  // still has to call.
  const std::vector<std::vector<Step>> orders_{
      {send, fetch, questions}, {questions, fetch, send}, {fetch, questions, send}, {fetch, send, questions}};
  // The same stored message answers both the post and the fetch, so the chat receives it twice
  // under id 91 and must show it once. An admin of 0 marks it as the diner's.
  const Json stored{{"id", 91}, {"message", "Order #YB1 from Pizza Place"}, {"admin", 0}};
  const Json orderQuestions = Json::array(
      {{{"question", "What went wrong?"}, {"questions", Json::array({{{"question", "Items were missing"}}})}}});
  for (const auto& order : orders_) {
    SCOPED_TRACE(std::string(order[0].first) + order[0].second + " first, then " + order[1].first + order[1].second);
    transport = std::make_shared<ScriptedChatTransport>();
    open();
    transport->answer(1, kGeneral);
    say("Hello");
    chat->didSelectQuestion(chat->boardQuestions()[0], boardRow(*chat, MessageType::kSupportBoardMessage));
    transport->answer(*transport->open("orders/", "GET"), orders(2));
    chat->didSelectOrder(chat->orders()[1], boardRow(*chat, MessageType::kOrderBoardMessage));
    for (const auto& [endpoint, method] : order) {
      auto index = transport->open(endpoint, method);
      ASSERT_TRUE(index) << endpoint << " " << method;
      // Endpoint and method are joined because chat/ serves both the post and the fetch; what is
      // neither gets the questions. As a std::string, it is also compared by its characters and
      // not by pointer.
      const std::string what = std::string(endpoint) + method;
      transport->answer(*index, what == "chat/POST"  ? stored
                                : what == "chat/GET" ? Json::array({stored})
                                                     : orderQuestions);
    }
    auto rows = shown(*chat);
    EXPECT_EQ(std::vector<std::string>(rows.end() - 2, rows.end()),
              (std::vector<std::string>{"me: Order #YB1 from Pizza Place", "[questions]"}));
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "me: Order #YB1 from Pizza Place"), 1);
  }
}

// The order's questions give the board its heading only when their first "question" is a text; without one the
// board heads with its first entry.
TEST_F(SupportChatTest, TheOrdersQuestionsHeadTheBoardOnlyWithAText) {
  struct Case {
    const char* name;
    Json title;
    std::optional<std::string> heading;
    std::string firstLine;
  };
  // The number 12 is refused as a title, although a numeric question inside a list is shown as
  // text. null stands for leaving "question" out altogether. In both cases the first entry moves
  // up to be the heading, and "Late" is left as the choice.
  const std::vector<Case> cases{
      {"a text", "What went wrong?", "What went wrong?", "What went wrong?"},
      {"a number", 12, std::nullopt, "Items were missing"},
      {"none", nullptr, std::nullopt, "Items were missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    transport = std::make_shared<ScriptedChatTransport>();
    open();
    transport->answer(1, kGeneral);
    say("Hello");
    chat->didSelectQuestion(chat->boardQuestions()[0], boardRow(*chat, MessageType::kSupportBoardMessage));
    transport->answer(*transport->open("orders/", "GET"), orders(1));
    chat->didSelectOrder(chat->orders()[0], boardRow(*chat, MessageType::kOrderBoardMessage));
    Json first{{"questions", Json::array({{{"question", "Items were missing"}}, {{"question", "Late"}}})}};
    if (!c.title.is_null()) first["question"] = c.title;
    transport->answer(*transport->open("chat/chat-order-question", "GET"), Json::array({first}));
    EXPECT_EQ(chat->questionTitle(), c.heading);
    auto lines = questionBoardLines(chat->boardQuestions(), chat->questionTitle());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().text, c.firstLine);
    EXPECT_FALSE(lines.front().choosable());
    EXPECT_EQ(shown(*chat).back(), "[questions]");
    EXPECT_TRUE(chat->showsInput()) << "the answer shows the input bar";
  }
}

TEST_F(SupportChatTest, OpenedFromAPushItAsksForNoGreeting) {
  open(true);
  EXPECT_EQ(transport->sent.size(), 1u);
  EXPECT_TRUE(chat->showsInput());
}

TEST(RestaurantChatSearchTest, NamesMatchWithoutCaseOrAccents) {
  auto chat = [](const std::string& name) {
    RestaurantChatList c;
    c.restaurant.restaurantName = name;
    return c;
  };
  const std::vector<RestaurantChatList> chats{chat("Pizza Palace"), chat("The pizza place"), chat("Pizzeria"),
                                              chat("Café Lumière")};
  struct Case {
    const char* query;
    std::optional<std::vector<std::string>> names;
  };
  // Spaces and dots around the query are dropped, and case and accents ignored. "pizz" also finds
  // Pizzeria, which "pizza" does not. A query with nothing left, such as " .. ", gives no result
  // at all, which differs from the empty list for "sushi".
  const std::vector<Case> cases{
      {"  pizza.", std::vector<std::string>{"Pizza Palace", "The pizza place"}},
      {"pizz", std::vector<std::string>{"Pizza Palace", "The pizza place", "Pizzeria"}},
      {"pizza p", std::vector<std::string>{"Pizza Palace", "The pizza place"}},
      {"lumiere", std::vector<std::string>{"Café Lumière"}},
      {"CAFÉ", std::vector<std::string>{"Café Lumière"}},
      {"sushi", std::vector<std::string>{}},
      {" .. ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    auto found = searchedChats(chats, c.query);
    ASSERT_EQ(found.has_value(), c.names.has_value()) << c.query;
    if (!found) continue;
    std::vector<std::string> names;
    for (const auto& f : *found) names.push_back(f.restaurant.restaurantName);
    EXPECT_EQ(names, *c.names) << c.query;
  }
  // A full timestamp and a bare date are both read; the day keeps its leading zero and takes its
  // English ending. A text that is no date gives an empty optional.
  EXPECT_EQ(chatListDateText("2024-03-01T10:00:00.000000Z"), "Friday 01st Mar");
  EXPECT_EQ(chatListDateText("2024-03-22"), "Friday 22nd Mar");
  EXPECT_FALSE(chatListDateText("yesterday"));
}

// Every answer replaces the restaurant chat list: one that failed, is not a list or does not read leaves it empty.
TEST(RestaurantChatListTest, EachReloadReplacesTheListAndAFailedOneEmptiesIt) {
  RunLoop::main().bindToCurrentThread();
  const Json twoChats = Json::array({{{"id", 1}, {"restaurant_id", "13"}, {"restaurant", {{"restaurant_name", "A"}}}},
                                     {{"id", 2}, {"restaurant_id", "4"}, {"restaurant", {{"restaurant_name", "B"}}}}});
  struct Case {
    const char* name;
    std::optional<Json> reload;
    std::size_t after;
  };
  const std::vector<Case> cases{
      {"a list", Json::array({twoChats[0]}), 1},
      {"an empty list", Json::array(), 0},
      {"a failed request", std::nullopt, 0},
      {"an object", Json{{"message", "down"}}, 0},
      {"a chat without its restaurant", Json::array({{{"id", 3}}}), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto transport = std::make_shared<ScriptedChatTransport>();
    RestaurantChatListModel list(transport);
    list.loadChatList();
    transport->answer(0, twoChats);
    // Starting from two chats matters: an empty list after the reload then means that the old
    // chats were removed, not that none had ever come.
    ASSERT_EQ(list.arrChatList.get().size(), 2u);
    list.loadChatList();
    transport->answer(1, c.reload);
    EXPECT_EQ(list.arrChatList.get().size(), c.after);
    EXPECT_EQ(list.shown().size(), c.after) << "the empty state shows for an empty list";
  }
}

}  // namespace support_chat_test
}  // namespace yumbora::testing
