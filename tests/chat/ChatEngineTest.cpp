/*
 * Drives the chat engine, and the order help chat built on it, without a network or real waiting.
 * A scripted transport keeps each request until the test answers it by its index, and a virtual
 * clock brings on the polls. A typical test calls appear, answers request 0, moves the clock on by
 * 30 seconds and then checks the rows, the last message id and the parameters of the next fetch.
 * Fetches and sends share one list of requests, so the order of calls in a test decides which
 * index an answer goes to. The date and voice note texts are checked at the end of their own table
 * without the fixture.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "ScriptedChatTransport.h"
#include "chat/ChatDates.h"
#include "chat/ChatEngine.h"
#include "chat/OrderHelpChat.h"
#include "platform/foundation/RunLoop.h"

namespace yumbora::testing {
namespace chat_engine_test {

using platform::foundation::Json;
using platform::foundation::RunLoop;
using namespace std::chrono_literals;

// The transport is shared with the engine, so a test can read requests and give answers while the
// engine uses it. The signedIn flag is read through a callback each time the engine asks, which
// lets a test end the session halfway.
struct ChatEngineTest : ::testing::Test {
  std::shared_ptr<ScriptedChatTransport> transport = std::make_shared<ScriptedChatTransport>();
  bool signedIn = true;
  std::unique_ptr<ChatEngine> engine;

  // Table tests call this again for each case, on top of the call gtest makes, so it has to reset
  // every member. A transport carried over would already hold requests and break the fixed
  // indices.
  void SetUp() override {
    RunLoop::main().bindToCurrentThread();
    // On the virtual clock runFor moves time itself, so the 5 minute checks do not take 5 minutes.
    RunLoop::main().useVirtualClock();
    transport = std::make_shared<ScriptedChatTransport>();
    signedIn = true;
    ChatEngineOptions options;
    options.endpoint = "chat/";
    // This is the parameter name under which the customer id is sent; the first fetch carries
    // user_id 1.
    options.callerKey = "user_id";
    // With this off, a plain text post goes out without is_attach. The board test checks for that.
    options.sendsTextKind = false;
    options.pollInterval = 30s;
    options.customerId = [] { return std::optional<std::int64_t>(1); };
    options.sessionIsLive = [this] { return signedIn; };
    // A fixed time makes the upload names predictable, such as image1800000000.png.
    options.unixSeconds = [] { return std::int64_t{1'800'000'000}; };
    engine = std::make_unique<ChatEngine>(options, transport);
  }
  void TearDown() override {
    // The engine goes first, so work still queued on the run loop runs without it, and only then
    // does the real clock return for later tests. Table tests have already called this when gtest
    // calls it again; resetting an empty pointer does nothing.
    engine.reset();
    RunLoop::main().runUntilIdle();
    RunLoop::main().useSteadyClock();
  }

  // Opens the chat and answers its first load.
  void load(Json first) {
    // Exactly one request may exist at this point, so load works only on a fresh transport and
    // only once per SetUp.
    engine->appear();
    ASSERT_EQ(transport->sent.size(), 1u);
    transport->answer(0, std::move(first));
  }
  const ChatRequest& lastGet() const {
    // The index is tested before it is lowered, so an unsigned count runs from the last request
    // down to 0 and then stops. With no requests the body is not entered.
    for (auto i = transport->sent.size(); i-- > 0;)
      if (transport->sent[i].request.method == "GET") return transport->sent[i].request;
    // A reference has to refer to something, so a missing fetch throws instead of returning an
    // empty request.
    throw std::runtime_error("no fetch");
  }
  void pollOnce(std::optional<Json> answer) {
    // The count before the wait is also the index of the request the wait brings. With 2 sent so
    // far, the new fetch is number 2 and the count becomes 3.
    auto before = transport->sent.size();
    RunLoop::main().runFor(30s);
    ASSERT_EQ(transport->sent.size(), before + 1) << "a fetch 30 s after the last answer";
    transport->answer(before, std::move(answer));
  }
};

TEST_F(ChatEngineTest, FetchAnswersAddRowsOnceAndMoveTheLastIdOnlyForward) {
  // Each case starts from rows a and b with ids 1 and 2. An empty poll value stands for a failed
  // fetch, and lastId is what the engine must hold after the answer.
  struct Case {
    const char* name;
    std::optional<Json> poll;
    std::vector<std::string> rows;
    std::int64_t lastId;
  };
  const std::vector<Case> cases{
      {"new messages", Json::array({storedChatMessage(3, "c"), storedChatMessage(4, "d")}), {"a", "b", "c", "d"}, 4},
      {"an empty poll keeps the last id", Json::array(), {"a", "b"}, 2},
      {"rows already shown are not added again",
       Json::array({storedChatMessage(2, "b"), storedChatMessage(3, "c")}),
       {"a", "b", "c"},
       3},
      {"a whole conversation sent again",
       Json::array({storedChatMessage(1, "a"), storedChatMessage(2, "b")}),
       {"a", "b"},
       2},
      {"an answer that is not a list", Json{{"message", "x"}}, {"a", "b"}, 2},
      {"a list that does not decode", Json::array({"text"}), {"a", "b"}, 2},
      {"a failed fetch", std::nullopt, {"a", "b"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    load(Json::array({storedChatMessage(1, "a"), storedChatMessage(2, "b")}));
    EXPECT_EQ(engine->lastMessageId(), 2);
    pollOnce(c.poll);
    EXPECT_EQ(rowTexts(engine->rows()), c.rows);
    EXPECT_EQ(engine->lastMessageId(), c.lastId);
    EXPECT_TRUE(engine->isPolling()) << "every handled answer schedules the next fetch";
    // A second wait brings the next fetch, whose parameter shows that the id really goes out. The
    // fallback of 0 matches no case, so a missing last_id would fail.
    RunLoop::main().runFor(30s);
    EXPECT_EQ(lastGet().parameters.value("last_id", std::int64_t{0}), c.lastId);
    TearDown();
  }
}

TEST_F(ChatEngineTest, TheFirstFetchAsksWithoutALastIdAndNamesTheCaller) {
  load(Json::array());
  const auto& first = transport->sent[0].request;
  EXPECT_EQ(first.method, "GET");
  EXPECT_EQ(first.endpoint, "chat/");
  // Until a message is known the id is 0, and then the parameter is left out altogether rather
  // than sent as 0.
  EXPECT_FALSE(first.parameters.contains("last_id"));
  EXPECT_EQ(first.parameters["user_id"], 1);
  EXPECT_EQ(first.parameters["nopaginate"], "1");
  EXPECT_EQ(engine->lastMessageId(), 0);
}

TEST_F(ChatEngineTest, ASendAnswerReplacesTheRowOrMarksItFailed) {
  // Only an object with a message id counts as a stored message. The other answers mark the row as
  // failed but keep its text, so it can still be shown and sent again.
  struct Case {
    const char* name;
    std::optional<Json> answer;
    bool failed;
    std::string text;
  };
  const std::vector<Case> cases{
      {"the stored message", storedChatMessage(9, "hello", 0), false, "hello"},
      {"an empty object", Json::object(), true, "hello"},
      {"a message without an id", Json{{"message", "hello"}, {"admin", 0}}, true, "hello"},
      {"a list", Json::array({storedChatMessage(9, "hello", 0)}), true, "hello"},
      {"no answer (ended session, error status)", std::nullopt, true, "hello"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    load(Json::array({storedChatMessage(1, "a")}));
    // The returned row is the very one in the list, so the checks after the answer see it change
    // in place.
    auto row = engine->sendText("hello", "now");
    ASSERT_EQ(engine->rows().back(), row) << "shown at once";
    // Request 0 was the load, so the send is number 1.
    transport->answer(1, c.answer);
    EXPECT_EQ(row->isFailed, c.failed);
    EXPECT_EQ(row->strMessage, c.text);
    EXPECT_EQ(row->serviceId, c.failed ? 0 : 9);
    // The stored copy has id 9. Taking that as the last id would let the next poll ask from 9 on
    // and pass over messages 2 to 8 that had not been fetched.
    EXPECT_EQ(engine->lastMessageId(), 1) << "a send never moves the last id";
    EXPECT_EQ(engine->rows().size(), 2u);
    TearDown();
  }
}

TEST_F(ChatEngineTest, ASendRacingAReplyShowsEachStoredMessageOnce) {
  load(Json::array({storedChatMessage(1, "a")}));
  auto mine = engine->sendText("mine", "now");
  // The poll lands before the send's answer and already holds the stored copy (7) and a reply (8).
  pollOnce(Json::array({storedChatMessage(7, "mine", 0), storedChatMessage(8, "reply")}));
  // The local row has no service id yet, so nothing ties it to stored message 7, and both copies
  // show for now.
  EXPECT_EQ(rowTexts(engine->rows()), (std::vector<std::string>{"a", "mine", "mine", "reply"}));
  // This answer gives the local row id 7, which the polled row already has. One of the two must
  // go, and the list shrinks from four rows to three.
  transport->answer(1, storedChatMessage(7, "mine", 0));
  EXPECT_EQ(rowTexts(engine->rows()), (std::vector<std::string>{"a", "mine", "reply"}));
  // And the other way round: the answer first, the poll after.
  auto second = engine->sendText("second", "now");
  // Polls and sends have mixed by now, so the open request is looked up instead of counted.
  transport->answer(*transport->open(), storedChatMessage(9, "second", 0));
  pollOnce(Json::array({storedChatMessage(9, "second", 0), storedChatMessage(10, "later")}));
  // Here the row already has id 9 when the poll brings 9 and 10, so only 10 is added.
  EXPECT_EQ(rowTexts(engine->rows()), (std::vector<std::string>{"a", "mine", "reply", "second", "later"}));
  EXPECT_EQ(second->serviceId, 9);
}

TEST_F(ChatEngineTest, ABoardChosenWhileAFetchLandsRemovesTheBoardItself) {
  load(Json::array({storedChatMessage(1, "hello")}));
  auto board = std::make_shared<MessagesCellData>();
  board->type = MessageType::kSupportBoardMessage;
  engine->appendLocalRow(board);
  // Polling is stopped first so that the fetch asked for next is the one open request and its
  // answer can be placed exactly between the board and the choice.
  engine->stopPolling();
  engine->fetchNow();
  // The fetch lands after the board and before the choice.
  transport->answer(*transport->open(), Json::array({storedChatMessage(2, "agent joined")}));
  // By now "agent joined" stands after the board. Removing the last row, or one at a remembered
  // place from the end, would take the wrong one; the row itself is passed instead.
  engine->removeRow(board);
  auto chosen = std::make_shared<MessagesCellData>();
  chosen->strMessage = "Items were missing";
  engine->appendLocalRow(chosen);
  engine->send(chosen, chosen->strMessage, std::nullopt, 0);
  EXPECT_EQ(rowTexts(engine->rows()), (std::vector<std::string>{"hello", "agent joined", "Items were missing"}));
  const auto& post = transport->sent.back().request;
  EXPECT_EQ(post.method, "POST");
  EXPECT_FALSE(post.parameters.contains("is_attach")) << "this chat sends the kind only for attachments";
  EXPECT_EQ(post.parameters["admin"], "0");
}

TEST_F(ChatEngineTest, PollingRunsOnlyWhileShownAndSignedIn) {
  load(Json::array());
  EXPECT_TRUE(engine->isPolling());
  engine->disappear();
  EXPECT_FALSE(engine->isPolling());
  // Ten poll intervals pass here, so a timer left running would show up as extra fetches.
  RunLoop::main().runFor(5min);
  EXPECT_EQ(transport->count("GET"), 1u) << "nothing while hidden";

  engine->appear();
  EXPECT_EQ(transport->count("GET"), 2u) << "appearing again fetches at once";
  engine->disappear();
  // Index 1 is the fetch from the second appear, still open when the chat was hidden.
  transport->answer(1, Json::array({storedChatMessage(5, "late")}));
  EXPECT_EQ(rowTexts(engine->rows()), std::vector<std::string>{"late"}) << "a late answer still adds its rows";
  EXPECT_FALSE(engine->isPolling()) << "but does not start a new cycle";

  engine->appear();
  signedIn = false;  // the session ends (401) while the fetch is on its way
  // A failed fetch on its own still schedules the next one, as the table of fetch answers shows.
  // What stops the cycle here is the session check made when the answer is handled.
  transport->answer(2, std::nullopt);
  EXPECT_FALSE(engine->isPolling());
  RunLoop::main().runFor(5min);
  EXPECT_EQ(transport->count("GET"), 3u) << "no fetch every 30 s after the session ended";
}

TEST_F(ChatEngineTest, AnUploadHoldsThePollBackAndTheFileNameTellsItsBytes) {
  load(Json::array());
  const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 13, 10, 26, 10};
  const std::vector<std::uint8_t> jpeg{0xff, 0xd8, 0xff, 0xe0};
  const std::vector<std::uint8_t> m4a{0, 0, 0, 0x1c, 'f', 't', 'y', 'p', 'M', '4', 'A', ' '};
  // Three uploads follow the load, so their indices are 1 for the png, 2 for the jpeg and 3 for
  // the voice note. The answers further down rely on this order.
  engine->sendImage(png, {}, "now");
  EXPECT_TRUE(engine->isSendApiRunning());
  RunLoop::main().runFor(30s);
  EXPECT_EQ(transport->count("GET"), 1u) << "the poll waits for the upload";
  engine->sendImage(jpeg, {}, "now");
  auto voice = engine->sendVoiceNote(m4a, "now");
  std::vector<std::string> names;
  for (const auto& sent : transport->sent)
    if (sent.request.upload) names.push_back(sent.request.upload->fileName);
  // Both images go through the same call with the same other arguments, so only their bytes can
  // decide between png and jpeg.
  EXPECT_EQ(names, (std::vector<std::string>{"image1800000000.png", "image1800000000.jpeg", "audio1800000000.m4a"}));
  EXPECT_EQ(transport->sent.back().request.parameters["is_attach"], "2");
  auto voiceAnswer = storedChatMessage(12, "", 0);
  voiceAnswer["is_attach"] = 2;
  voiceAnswer["image_url"] = "http://127.0.0.1/chat-uploads/x.m4a";
  transport->answer(3, voiceAnswer);
  // The stored message text is empty for a voice note; the row takes its text from image_url
  // instead.
  EXPECT_EQ(voice->strMessage, "http://127.0.0.1/chat-uploads/x.m4a");
  ASSERT_TRUE(voice->audioFile);
  EXPECT_EQ(*voice->audioFile, m4a) << "the row keeps the recorded bytes";
  // Failed answers count as answers too. Once the third upload is settled the flag drops, and the
  // poll that was held back goes out within the next 30 seconds.
  transport->answer(1, std::nullopt);
  transport->answer(2, std::nullopt);
  EXPECT_FALSE(engine->isSendApiRunning());
  RunLoop::main().runFor(30s);
  EXPECT_EQ(transport->count("GET"), 2u);
}

TEST(ChatDatesTest, TimesAreReadWithTheirZoneAndVoiceNotesShowMinutes) {
  // A stamp with an offset is converted first: 14:30 at +01:00 is 13:30 in a London winter. One
  // without a zone keeps its hour in these winter cases. The 13th takes "th" although it ends in
  // 3, and unreadable text gives an empty string.
  struct Case {
    const char* created;
    const char* shown;
  };
  // The device is in Europe/London: a summer stamp in UTC shows an hour later, a winter one as it is.
  const std::vector<Case> cases{
      {"2024-07-02T14:30:00.000000Z", "Tue 02nd Jul at 15:30"},
      {"2024-03-05T14:30:00.000Z", "Tue 05th Mar at 14:30"},
      {"2024-03-05T14:30:00+01:00", "Tue 05th Mar at 13:30"},
      {"2024-03-21T09:05:00.5", "Thu 21st Mar at 09:05"},
      {"2024-03-13T09:05:00", "Wed 13th Mar at 09:05"},
      {"", ""},
      {"yesterday", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(chatRowDateText(c.created), c.shown) << c.created;

  // Parts of a second are cut off, so 9.9 reads 00:09, and a negative time reads as zero. 75
  // seconds split into 1 minute and 15.
  struct Time {
    double seconds;
    const char* text;
  };
  for (auto [seconds, text] : std::vector<Time>{
           {0, "00:00"}, {9.9, "00:09"}, {59, "00:59"}, {60, "01:00"}, {75, "01:15"}, {600, "10:00"}, {-1, "00:00"}})
    EXPECT_EQ(voiceNoteTimeText(seconds), text) << seconds;
  EXPECT_EQ(voiceNoteProgress(5, 0), 0) << "no NaN while the length is unknown";
  // Progress is a percentage and not a fraction: 5 of 10 seconds gives 50.
  EXPECT_EQ(voiceNoteProgress(5, 10), 50);
}

// The fixture's own engine stays idle here; the test uses only its run loop and clock. The
// expected text takes its day from the fixed time in the options, since the order is given no
// date.
TEST_F(ChatEngineTest, AnOrderHelpChatSendsItsOpeningMessageAfterTheFirstLoad) {
  OrderModel order;
  order.id = 5046;
  order.orderNo = "A12";
  ChatEngineOptions base;
  base.customerId = [] { return std::optional<std::int64_t>(1); };
  base.sessionIsLive = [] { return true; };
  // Tuesday 5 March 2024, 14:30 in London.
  base.unixSeconds = [] { return std::int64_t{1709649000}; };
  struct Case {
    const char* name;
    std::optional<OrderModel> order;
    std::size_t posts;
  };
  for (const auto& c : std::vector<Case>{{"with an order", order, 1}, {"without one", std::nullopt, 0}}) {
    SCOPED_TRACE(c.name);
    auto scripted = std::make_shared<ScriptedChatTransport>();
    OrderHelpChat chat({"13", c.order, std::nullopt, true}, scripted, base);
    chat.engine().appear();
    // The help chat names its caller customer_id and adds the restaurant, where the fixture's
    // engine sends user_id.
    EXPECT_EQ(scripted->sent[0].request.parameters["restaurant_id"], 13);
    EXPECT_EQ(scripted->sent[0].request.parameters["customer_id"], 1);
    scripted->answer(0, Json::array({storedChatMessage(1, "earlier")}));
    // The opening message leaves when the first answer is handled, so the count is checked only
    // after it. Without an order there is nothing to report and no post.
    EXPECT_EQ(scripted->count("POST"), c.posts);
    if (!c.posts) continue;
    // Copied, not referenced, because the resend below adds to the list and the first post is
    // still needed for comparison.
    const auto post = scripted->sent.back().request;
    EXPECT_EQ(post.parameters["message"],
              "Hi, I've had an issue with my order. Order #A12, Tue 05th Mar. Please help resolve this issue.");
    EXPECT_EQ(post.parameters["order_id"], "5046") << "the order's id, not its number";
    EXPECT_EQ(post.parameters["is_attach"], "0");
    EXPECT_EQ(chat.rows().back()->date, "Tue 05th Mar at 14:30");
    EXPECT_EQ(chat.rows().front()->strMessage, "earlier") << "after the rows of the first answer";
    // An object without an id fails the send, which is what the resend needs to start from.
    scripted->answer(1, Json::object());
    ASSERT_TRUE(chat.rows().back()->isFailed);
    chat.resend(chat.rows().back());
    EXPECT_EQ(scripted->count("POST"), 2u);
    EXPECT_EQ(scripted->sent.back().request.parameters["message"], post.parameters["message"]);
  }
}

TEST_F(ChatEngineTest, TheDeclarativeChatLoadsEachTimeItIsShownAndDoesNotPoll) {
  OrderModel order;
  order.id = 5046;
  order.orderNo = "A12";
  ChatEngineOptions base;
  base.customerId = [] { return std::optional<std::int64_t>(1); };
  base.sessionIsLive = [] { return true; };
  auto scripted = std::make_shared<ScriptedChatTransport>();
  // The last field is false here and true in the test before; with false the first answer
  // schedules no further fetch.
  OrderHelpChat chat({"13", order, std::nullopt, false}, scripted, base);
  chat.engine().appear();
  scripted->answer(0, Json::array({storedChatMessage(1, "earlier")}));
  EXPECT_FALSE(chat.engine().isPolling());
  RunLoop::main().runFor(5min);
  EXPECT_EQ(scripted->count("GET"), 1u);
  chat.engine().disappear();
  chat.engine().appear();
  EXPECT_EQ(scripted->count("GET"), 2u) << "shown again, it loads again";
  // The row from the first load has id 1, so showing the chat again asks from there and does not
  // begin afresh.
  EXPECT_EQ(scripted->sent.back().request.parameters["last_id"], 1);
}

}  // namespace chat_engine_test
}  // namespace yumbora::testing
