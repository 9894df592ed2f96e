// The people a diner talks to, from start to end through the real program: the restaurant, through the chat
// that tracking's Help opens for the order under way (its opening message naming the order, a text, a photo and
// a voice note, and the restaurant's answer by the chat's polling and by push), then Yumbora's support chat with
// its question board and an order picked from its order board. Each message is checked on screen and in what the
// stand-in keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/program/ChatSteps.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace people_flow_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;
namespace chat_steps = testing::chat_steps;

// The demo diner's order under way at Spice Route (restaurant 13).
constexpr const char* kOrderUnderWay = "5046";

// The diner's own messages of `kind` stored since `before`, in the order they were sent.
std::vector<Json> sentSince(const fs::path& folder, const char* kind, const std::map<std::int64_t, Json>& before) {
  std::vector<Json> sent;
  for (const auto& [id, message] : storedSince(folder, kind, 1, before))
    if (message.value("admin", 0) == 0) sent.push_back(message);
  return sent;
}

TEST(PeopleFlowProgram, TrackingsHelpChatSendsEveryKindOfMessageHearsTheRestaurantAndSupportTakesAnOrder) {
  testing::ProgramFolder folder("yumbora-people-flow-");
  chat_steps::useTheChatDevices();
  ASSERT_NO_FATAL_FAILURE(signInOnFirstRun(folder.path));
  const auto orderHelpBefore = storedRecords(folder.path, "order_help_message", 1);
  const auto supportBefore = storedRecords(folder.path, "support_message", 1);

  auto app = startApp(folder.path, "flow.log");
  auto serviceUrl = serviceUrlOf(*app);
  ASSERT_TRUE(serviceUrl);
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));

  // The restaurant accepts the order; its push opens tracking, and tracking's Help opens the order's chat.
  ASSERT_EQ(moveOrder(*serviceUrl, kOrderUnderWay, "Accepted"), 200);
  ASSERT_TRUE(waitForNotification(*app));
  ASSERT_TRUE(openLatestNotification(*app));
  ASSERT_TRUE(waitFor(*app, "identifier", "OrderTrakingView"));
  ASSERT_TRUE(waitFor(*app, "identifier", "tracking.restaurantName"));
  ASSERT_TRUE(testing::revealInScroll(*app, "tracking.help", "tracking.restaurantName"));
  ASSERT_TRUE(tap(*app, "tracking.help"));
  ASSERT_TRUE(waitFor(*app, "identifier", "ChatVC"));
  EXPECT_TRUE(waitFor(*app, "text", "Sorry about that! We are looking into it now.")) << "the order's own chat";

  // A text, a photo from the picker, and a voice note from the microphone held past two seconds.
  // Help opened from tracking starts the conversation with the order's number (row 4).
  ASSERT_TRUE(waitFor(*app, "identifier", "chat.text.4"));
  ASSERT_NO_FATAL_FAILURE(chat_steps::sendATextAPhotoAndAVoiceNote(*app, 5));

  // The restaurant answers: the chat's next poll shows it, and its push comes too.
  const auto notificationsBefore = storedRecords(folder.path, "system_notification", 1).size();
  ASSERT_EQ(chat_steps::restaurantReplies(*serviceUrl, "A fresh naan is on its way"), 200);
  EXPECT_TRUE(waitFor(*app, "text", "A fresh naan is on its way"));
  auto pushed = waitForNotification(*app);
  ASSERT_TRUE(pushed);
  EXPECT_GT(storedRecords(folder.path, "system_notification", 1).size(), notificationsBefore)
      << "the reply is among the diner's notifications";

  // Support, from the account tab's help: the greeting, a question from its board, an order from its order board,
  // and a message.
  // Back from the chat that tracking opened is the tab shell.
  ASSERT_TRUE(tap(*app, "header.back"));
  ASSERT_TRUE(waitGone(*app, "identifier", "ChatVC"));
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar")) << screenDump(*app);
  ASSERT_NO_FATAL_FAILURE(chat_steps::openSupportFromHelp(*app));
  ASSERT_NO_FATAL_FAILURE(chat_steps::askSupportAboutAnOrder(*app));
  ASSERT_TRUE(testing::settle(*app));
  ASSERT_TRUE(testing::quitAndExit(*app));

  // The stand-in keeps the four messages to the restaurant, about the order, in the order they were sent.
  const auto toRestaurant = sentSince(folder.path, "order_help_message", orderHelpBefore);
  ASSERT_EQ(toRestaurant.size(), 4u);
  EXPECT_EQ(toRestaurant[0].value("message", "").rfind("Hi, I've had an issue with my order. Order #YB310322", 0), 0u)
      << toRestaurant[0].dump();
  EXPECT_EQ(toRestaurant[1]["message"], "The naan is missing");
  EXPECT_EQ(toRestaurant[1]["is_attach"], 0);
  EXPECT_EQ(toRestaurant[2]["is_attach"], 1) << "the photo";
  EXPECT_EQ(toRestaurant[3]["is_attach"], 2) << "the voice note";
  for (const auto& message : toRestaurant) {
    EXPECT_EQ(message["order_id"], 5046) << message.dump();
    if (message["is_attach"] != 0) EXPECT_FALSE(message.value("attachment", "").empty()) << message.dump();
  }
  // And the support messages typed by the diner.
  std::vector<std::string> typed;
  for (const auto& message : sentSince(folder.path, "support_message", supportBefore))
    if (message.value("is_attach", 0) == 0) typed.push_back(message.value("message", ""));
  EXPECT_NE(std::find(typed.begin(), typed.end(), "Hello"), typed.end());
  EXPECT_NE(std::find(typed.begin(), typed.end(), "The drinks"), typed.end());
}

}  // namespace people_flow_program_test
}  // namespace yumbora
