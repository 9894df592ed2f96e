// The settings view model's order-help messages and restaurant chat list, over scripted answers.
#include <gtest/gtest.h>

#include <chrono>

#include "chat/ChatDates.h"
#include "chat/SettingViewModel.h"
#include "platform/foundation/RunLoop.h"
#include "tests/chat/ScriptedChatTransport.h"

namespace yumbora::testing {
namespace setting_view_model_chat_test {

using platform::foundation::Date;
using platform::foundation::Json;
using platform::foundation::RunLoop;

// A fixed time makes the texts and names built from it predictable: a PNG is uploaded as
// "image1800000000.png".
constexpr std::int64_t kNow = 1'800'000'000;

OrderModel order() {
  OrderModel order;
  order.id = 5046;
  order.orderNo = "YB310322";
  order.restaurantId = 13;
  return order;
}

// The date goes through the app's own formatter, so these tests pin the sentence and the order
// number but not the way the date is written.
std::string opening() {
  return "Hi, I've had an issue with my order. Order #YB310322, " + chatOpeningDateText(Date(double(kNow))) +
         ". Please help resolve this issue.";
}

// Short beginnings of files, not whole ones. The PNG and the JPEG are both sent as kind 1, so
// their differing extensions can come from nothing but these bytes.
const std::vector<std::uint8_t> kPng{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
const std::vector<std::uint8_t> kJpeg{0xff, 0xd8, 0xff, 0xe0};
const std::vector<std::uint8_t> kM4a{0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'M', '4', 'A', ' '};

// Runs the model against a transport that keeps its requests until the test answers them. Requests
// are addressed by their place in the order of sending, so an extra or a missing one shifts the
// numbers after it.
struct SettingViewModelChatTest : ::testing::Test {
  std::shared_ptr<ScriptedChatTransport> transport = std::make_shared<ScriptedChatTransport>();
  std::shared_ptr<SettingViewModel> model;

  void SetUp() override {
    RunLoop::main().bindToCurrentThread();
    RunLoop::main().useVirtualClock();
    // Stands in for a signed-in session: customer 7 is the id that requests must carry, and the
    // clock stands still at kNow.
    ChatEngineOptions options;
    options.customerId = [] { return std::optional<std::int64_t>(7); };
    options.sessionIsLive = [] { return true; };
    options.unixSeconds = [] { return kNow; };
    model = std::make_shared<SettingViewModel>(transport, options);
  }
  void TearDown() override {
    // The model goes first, and whatever is still queued then runs while the transport exists. The
    // steady clock is put back last because the main loop is shared with the tests that follow.
    model.reset();
    RunLoop::main().runUntilIdle();
    RunLoop::main().useSteadyClock();
  }

  // What the chat screen does when it opens.
  void open() {
    // The order is set before the fetch, because the opening message that follows the first answer
    // is written from it.
    model->orderId = std::to_string(order().id);
    model->orderDetail = order();
    model->restaurantId = 13;
    model->fetchNewMessages(true);
  }
  const ChatRequest& request(std::size_t index) const { return transport->sent.at(index).request; }
  // Counts loads apart from sends, which go out as POST.
  std::size_t gets() const { return transport->count("GET"); }
};

// Follows one chat from its first load through later ones, checking which id each load asks after
// and that no message is shown twice.
TEST_F(SettingViewModelChatTest, TheFirstLoadAsksWithoutALastIdThenSendsTheOpeningMessageOnce) {
  open();
  ASSERT_EQ(transport->sent.size(), 1u);
  EXPECT_TRUE(model->inProgress.get());
  // This refers into the transport's vector, which may move its elements when a request is added.
  // It must not be read after the next send, and the answer below causes one.
  const auto& first = request(0).parameters;
  EXPECT_EQ(request(0).method, "GET");
  EXPECT_EQ(request(0).endpoint, "order-help/");
  EXPECT_EQ(first.value("customer_id", Json()), 7);
  EXPECT_EQ(first.value("restaurant_id", Json()), 13);
  EXPECT_EQ(first.value("nopaginate", ""), "1");
  EXPECT_FALSE(first.contains("last_id"));

  // The second message has no text but an attachment, so its row shows the file's address instead.
  transport->answer(0,
                    Json::array({storedChatMessage(56, "Hello"), storedChatMessage(57, "", 1, 1, "https://x/a.png")}));
  EXPECT_FALSE(model->inProgress.get());
  EXPECT_EQ(model->lastMessageId.get(), 57);
  ASSERT_EQ(transport->sent.size(), 2u) << "the opening message follows the chat so far";
  const auto& post = request(1).parameters;
  EXPECT_EQ(request(1).method, "POST");
  EXPECT_EQ(post.value("message", ""), opening());
  EXPECT_EQ(post.value("order_id", ""), "5046") << "the order's id, not its number";
  EXPECT_EQ(post.value("is_attach", ""), "0");
  EXPECT_EQ(post.value("admin", ""), "0");
  EXPECT_FALSE(request(1).upload);
  EXPECT_EQ(rowTexts(model->arrMessages.get()), (std::vector<std::string>{"Hello", "https://x/a.png", opening()}));
  EXPECT_EQ(model->arrNewMessages.get().size(), 2u) << "the fetched rows, not the diner's own";

  transport->answer(1, storedChatMessage(58, opening(), 0));
  // The row now has id 58 while the next load still asks after 57. That load brings 58 again, and
  // it has to be recognised as the row already there.
  EXPECT_EQ(model->lastMessageId.get(), 57) << "a send's answer does not move the last id";

  // Later loads, first-load flag or not, ask for what is newer and send no second opening message.
  struct Case {
    bool firstLoad;
    std::optional<Json> answer;
    std::int64_t askedAfter;
    std::int64_t lastIdAfter;
    std::size_t rowsAfter;
  };
  // Three rows are shown before these cases. The first brings 58, already shown, and 59, which is
  // new: four rows, last id 59. An empty list, a failure and an object that is no list leave both
  // as they were. The last case adds 60 as the fifth row, and its first-load flag brings no second
  // greeting.
  const std::vector<Case> cases{
      {false, Json::array({storedChatMessage(58, opening(), 0), storedChatMessage(59, "On its way")}), 57, 59, 4},
      {true, Json::array(), 59, 59, 4},
      {false, std::nullopt, 59, 59, 4},
      {false, Json::object(), 59, 59, 4},
      {true, Json::array({storedChatMessage(60, "Refunded")}), 59, 60, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.askedAfter);
    auto index = transport->sent.size();
    model->fetchNewMessages(c.firstLoad);
    ASSERT_EQ(transport->sent.size(), index + 1);
    EXPECT_EQ(request(index).parameters.value("last_id", Json()), c.askedAfter);
    transport->answer(index, c.answer);
    EXPECT_EQ(transport->sent.size(), index + 1) << "no further opening message";
    EXPECT_EQ(model->lastMessageId.get(), c.lastIdAfter);
    EXPECT_EQ(model->arrMessages.get().size(), c.rowsAfter) << "rows already shown are not appended again";
  }
  // The diner's own message 58 came back in a load too, yet it is not counted among the new ones.
  EXPECT_EQ(rowTexts(model->arrNewMessages.get()),
            (std::vector<std::string>{"Hello", "https://x/a.png", "On its way", "Refunded"}));
}

// Sends texts, pictures and voice notes against good, refused and unusable answers, and checks the
// upload and what becomes of the row.
TEST_F(SettingViewModelChatTest, SendsCarryTheirKindAndAFileNamedAfterItsBytes) {
  open();
  // The load and the opening message are answered up front, so each case below adds exactly one
  // request.
  transport->answer(0, Json::array());
  transport->answer(1, storedChatMessage(1, opening(), 0));
  const std::string stamp = std::to_string(kNow);
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::vector<std::uint8_t>> attachment;
    std::int64_t kind;
    std::optional<Json> answer;
    std::optional<std::string> fileName;
    bool failed;
    std::string shownAfter;
  };
  // Spaces around a text are sent and shown as typed. A stored file's row takes the address from
  // the answer. An empty object or an id of 0 fails the row just as a refusal does, so an answer
  // needs a real id to count as stored.
  const std::vector<Case> cases{
      {"a text", "  Cold fries ", std::nullopt, 0, storedChatMessage(2, "  Cold fries ", 0), std::nullopt, false,
       "  Cold fries "},
      {"a PNG picture", "", kPng, 1, storedChatMessage(3, "", 0, 1, "https://x/3.png"), "image" + stamp + ".png", false,
       "https://x/3.png"},
      {"a JPEG picture", "", kJpeg, 1, storedChatMessage(4, "", 0, 1, "https://x/4.jpeg"), "image" + stamp + ".jpeg",
       false, "https://x/4.jpeg"},
      {"a voice note", "", kM4a, 2, storedChatMessage(5, "", 0, 2, "https://x/5.m4a"), "audio" + stamp + ".m4a", false,
       "https://x/5.m4a"},
      {"a refused text", "Where is it?", std::nullopt, 0, std::nullopt, std::nullopt, true, "Where is it?"},
      {"an empty answer", "Hello?", std::nullopt, 0, Json::object(), std::nullopt, true, "Hello?"},
      {"an answer with id 0", "Anyone?", std::nullopt, 0, Json{{"id", 0}, {"message", "Anyone?"}}, std::nullopt, true,
       "Anyone?"},
      {"a refused voice note", "", kM4a, 2, std::nullopt, "audio" + stamp + ".m4a", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The screen's own row, as the declarative chat adds it before sending.
    auto row = std::make_shared<MessagesCellData>();
    row->strMessage = c.text;
    model->orderHelpEngine().appendLocalRow(row);
    // The place of the row just added. Passing it makes the model use that row, so the last row
    // must still be the same object after the answer.
    const auto index = static_cast<std::ptrdiff_t>(model->orderHelpEngine().rows().size()) - 1;
    const auto sent = transport->sent.size();
    model->sendMessage(c.text, c.attachment, c.kind, index);
    ASSERT_EQ(transport->sent.size(), sent + 1);
    const auto& post = request(sent);
    EXPECT_EQ(post.parameters.value("is_attach", ""), std::to_string(c.kind));
    EXPECT_EQ(post.parameters.value("message", "-"), c.text);
    EXPECT_EQ(post.parameters.value("order_id", ""), "5046");
    ASSERT_EQ(post.upload.has_value(), c.fileName.has_value());
    if (c.fileName) {
      EXPECT_EQ(post.upload->fileName, *c.fileName);
      EXPECT_EQ(post.upload->bytes, *c.attachment);
      // An upload in progress raises both flags, and the answer must lower them whether it
      // succeeded or failed.
      EXPECT_TRUE(model->isSendApiRunning());
      EXPECT_TRUE(model->inProgress.get());
    }
    transport->answer(sent, c.answer);
    EXPECT_FALSE(model->isSendApiRunning());
    EXPECT_FALSE(model->inProgress.get());
    ASSERT_EQ(model->arrMessages.get().back(), row) << "the answer changes the row in place";
    EXPECT_EQ(row->isFailed, c.failed);
    EXPECT_EQ(row->strMessage, c.shownAfter);
    if (c.kind == 2) EXPECT_EQ(row->audioFile, c.attachment) << "a voice note keeps the recorded sound";
  }
  // The opening load was empty, so the id is still at its start of 0 although several sends were
  // answered with ids.
  EXPECT_EQ(model->lastMessageId.get(), 0) << "only fetches move the last id";
}

// The index tells the model which row a send belongs to. One past the end is dropped without a
// request or a new row, and a negative one asks for a row to be made.
TEST_F(SettingViewModelChatTest, AnIndexPastTheRowsSendsNothingAndANegativeOneAppendsItsRow) {
  open();
  transport->answer(0, Json::array({storedChatMessage(9, "Hello")}));
  transport->answer(1, storedChatMessage(10, opening(), 0));
  const auto rows = model->arrMessages.get();
  const auto sent = transport->sent.size();
  // Two rows are shown here, so the indexes tried are 2, the first one past the end, and 7.
  for (std::ptrdiff_t index :
       {static_cast<std::ptrdiff_t>(rows.size()), static_cast<std::ptrdiff_t>(rows.size()) + 5}) {
    model->sendMessage("Lost", std::nullopt, 0, index);
    EXPECT_EQ(transport->sent.size(), sent) << index;
    EXPECT_EQ(model->arrMessages.get(), rows) << index;
  }
  model->sendMessage("New row", std::nullopt, 0, -1);
  ASSERT_EQ(model->arrMessages.get().size(), rows.size() + 1);
  EXPECT_EQ(model->arrMessages.get().back()->strMessage, "New row");
  transport->answer(sent, storedChatMessage(11, "New row", 0));
  EXPECT_EQ(model->arrMessages.get().back()->serviceId, 11);
}

// The order's id is held as text and checked when a message is sent, so a later change of it
// affects the next message.
TEST_F(SettingViewModelChatTest, AMessageCarriesTheOrderOnlyWhileTheModelHasOne) {
  model->restaurantId = 13;
  struct Case {
    std::string orderId;
    std::optional<std::string> sent;
  };
  // "50x" is left out altogether and not cut down to 50. The second empty id comes after a valid
  // one, so it would show an order being remembered from an earlier message.
  const std::vector<Case> cases{{"", std::nullopt}, {"5046", "5046"}, {"50x", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orderId);
    model->orderId = c.orderId;
    auto index = transport->sent.size();
    model->sendMessage("About my order", std::nullopt, 0, -1);
    ASSERT_EQ(transport->sent.size(), index + 1);
    const auto& parameters = request(index).parameters;
    EXPECT_EQ(parameters.contains("order_id"), c.sent.has_value());
    if (c.sent) EXPECT_EQ(parameters.value("order_id", ""), *c.sent);
    transport->answer(index, storedChatMessage(static_cast<std::int64_t>(index) + 1, "About my order", 0));
  }
}

// A load asked for at a bad moment is dropped, not queued: the count of loads is still 0 after the
// upload has been answered. The dropped first load doesn't use up the opening message either.
TEST_F(SettingViewModelChatTest, NoLoadWhileAnUploadRunsAndNoOpeningMessageWithoutIt) {
  model->orderDetail = order();
  model->restaurantId = 13;
  model->sendMessage("", kPng, 1, -1);
  ASSERT_EQ(transport->sent.size(), 1u);
  model->fetchNewMessages(true);
  EXPECT_EQ(gets(), 0u) << "not even the first load while the picture uploads";
  transport->answer(0, storedChatMessage(3, "", 0, 1, "https://x/3.png"));

  model->isAudioDownloading = true;
  model->fetchNewMessages(true);
  EXPECT_EQ(gets(), 0u) << "nor while audio downloads";
  model->isAudioDownloading = false;

  model->fetchNewMessages(true);
  ASSERT_EQ(gets(), 1u);
  // The upload's answer already gave the picture's row id 3, so this fetched copy adds nothing,
  // and the two rows are the picture and the opening message.
  transport->answer(1, Json::array({storedChatMessage(3, "", 0, 1, "https://x/3.png")}));
  ASSERT_EQ(transport->sent.size(), 3u) << "the first load that went out sends the opening message";
  EXPECT_EQ(request(2).parameters.value("message", ""), opening());
  EXPECT_EQ(model->arrMessages.get().size(), 2u) << "the picture is not shown twice";
}

// Each answer replaces the list as a whole, and the empty flag has to follow it in both
// directions.
TEST_F(SettingViewModelChatTest, TheChatListIsTheAnswersThreadsOrEmpty) {
  auto thread = [](const char* id, const char* name) {
    return Json{{"restaurant_id", id}, {"restaurant", Json{{"id", std::stoi(id)}, {"restaurant_name", name}}}};
  };
  struct Case {
    const char* name;
    std::optional<Json> answer;
    std::size_t chats;
  };
  // The order of the cases matters: the failure and the object each follow a list with threads in
  // it, so they show that old threads are cleared and not left standing.
  const std::vector<Case> cases{
      {"two threads", Json::array({thread("13", "Spice Route"), thread("14", "Baan Siam")}), 2},
      {"a failure after a list", std::nullopt, 0},
      {"one thread", Json::array({thread("15", "Café Noé")}), 1},
      {"an object", Json{{"data", Json::array()}}, 0},
      {"no threads", Json::array(), 0},
  };
  EXPECT_TRUE(model->emptyChatList.get()) << "before any list";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto index = transport->sent.size();
    model->fetchChatList();
    ASSERT_EQ(transport->sent.size(), index + 1);
    EXPECT_TRUE(model->inProgress.get());
    const auto& asked = request(index);
    EXPECT_EQ(asked.method, "GET");
    EXPECT_EQ(asked.endpoint, "order-help/");
    // Compares the complete set of parameters, so one too many, such as a last id, would fail as
    // well as one missing.
    EXPECT_EQ(asked.parameters, (Json{{"restaurant_group", "1"}, {"nopaginate", "1"}, {"customer_id", 7}}));
    transport->answer(index, c.answer);
    EXPECT_FALSE(model->inProgress.get());
    EXPECT_EQ(model->arrChatList.get().size(), c.chats);
    EXPECT_EQ(model->emptyChatList.get(), c.chats == 0);
  }
}

}  // namespace setting_view_model_chat_test
}  // namespace yumbora::testing
