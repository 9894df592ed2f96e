// Answers that arrive after the chat object that asked is gone reach nothing (under the sanitizers a stray
// answer would be a use after free).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ScriptedChatTransport.h"
#include "chat/ChatEngine.h"
#include "chat/ChatScreenModel.h"
#include "chat/RestaurantChatList.h"
#include "chat/SupportChat.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/audio/AudioSession.h"

namespace yumbora::testing {
namespace chat_owners_gone_test {

using platform::foundation::Json;
using platform::foundation::RunLoop;
using namespace std::chrono_literals;

// The session is live and the poll runs every 30 seconds, so nothing in these options stops a chat
// from asking again. If no request follows, it is because the asker is gone.
ChatEngineOptions signedInOptions() {
  ChatEngineOptions options;
  options.endpoint = "chat/";
  options.callerKey = "user_id";
  options.pollInterval = 30s;
  options.customerId = [] { return std::optional<std::int64_t>(1); };
  options.sessionIsLive = [] { return true; };
  return options;
}

// The whole list answers a fetch and its first entry answers a send. The entry has an id and a
// text, so it is a usable answer that would be acted on if the asker still existed.
const Json kMessages = Json::array({{{"id", 7},
                                     {"message", "late"},
                                     {"admin", 1},
                                     {"created", "2026-12-17T10:00:00.000000Z"},
                                     {"is_attach", 0},
                                     {"image_url", ""}}});

TEST(ChatOwnersGoneTest, AnAnswerAfterItsAskerIsGoneReachesNothing) {
  RunLoop::main().bindToCurrentThread();
  RunLoop::main().useVirtualClock();
  // One table holds askers of different classes because shared_ptr<void> can point to each of them
  // and still runs the right destructor when it is released.
  struct Case {
    const char* name;
    // Makes the asker and has it ask; the asker is kept only by what is returned.
    std::function<std::shared_ptr<void>(std::shared_ptr<ScriptedChatTransport>)> ask;
    Json answer;
  };
  const std::vector<Case> cases{
      {"a chat's fetch",
       [](auto transport) {
         auto engine = std::make_shared<ChatEngine>(signedInOptions(), transport);
         engine->appear();
         return engine;
       },
       kMessages},
      {"a chat's send",
       [](auto transport) {
         // The send is made without appear, so it is the only request and no fetch can be mistaken
         // for it.
         auto engine = std::make_shared<ChatEngine>(signedInOptions(), transport);
         engine->sendText("hello", "now");
         return engine;
       },
       kMessages[0]},
      {"the support chat's questions",
       [](auto transport) {
         auto chat = std::make_shared<SupportChat>(false, transport, signedInOptions());
         chat->fetchQuestions(false);
         return chat;
       },
       Json::array({{{"question", "Hi there!"}}})},
      {"the support chat's orders",
       [](auto transport) {
         auto chat = std::make_shared<SupportChat>(false, transport, signedInOptions());
         chat->fetchOrders();
         return chat;
       },
       Json{{"data", Json::array()}}},
      {"the chat list",
       [](auto transport) {
         auto list = std::make_shared<RestaurantChatListModel>(transport);
         list->loadChatList();
         return list;
       },
       Json::array()},
      {"the order picker",
       [](auto transport) {
         auto picker = std::make_shared<RecentOrdersModel>(transport);
         picker->fetchOrders();
         return picker;
       },
       Json{{"data", Json::array()}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto transport = std::make_shared<ScriptedChatTransport>();
    auto asker = c.ask(transport);
    // Taken while the asker still exists, to prove that a request is really waiting. The test
    // holds the transport itself, so the request can still be answered later.
    auto open = transport->open();
    ASSERT_TRUE(open) << "the asker asked";
    // This drops the test's only hold on the asker. A callback that kept the asker alive would let
    // it handle the answer and go on asking.
    asker.reset();
    transport->answer(*open, c.answer);
    // Twice the poll interval, so a chat that had survived would have sent another fetch by now.
    RunLoop::main().runFor(60s);
    // The index of the open request plus one is the number of requests sent up to then; for index
    // 0 the count must stay 1.
    EXPECT_EQ(transport->sent.size(), *open + 1) << "nothing asks again once the asker is gone";
  }
  RunLoop::main().useSteadyClock();
}

// The microphone's answer comes on the main queue; a chat closed before it must not be told.
TEST(ChatOwnersGoneTest, AChatClosedBeforeTheMicrophoneAnswersIsNotTold) {
  RunLoop::main().bindToCurrentThread();
  // The audio session is shared, so it is reset before and after to keep its state from passing
  // between tests.
  platform::media::AudioSession::shared().reset();
  auto transport = std::make_shared<ScriptedChatTransport>();
  ChatEngine engine(signedInOptions(), transport);
  // The model works on an engine it does not own, so the engine is declared first and outlives it.
  auto model = std::make_unique<ChatScreenModel>(engine);
  model.reset();
  // Runs whatever the model left on the main queue, now that the model is gone. No expectation
  // follows: the test passes if this step touches nothing that was freed.
  RunLoop::main().runUntilIdle();
  platform::media::AudioSession::shared().reset();
}

}  // namespace chat_owners_gone_test
}  // namespace yumbora::testing
