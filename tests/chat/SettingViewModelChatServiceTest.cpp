// The settings view model's order-help messages through the app's transport against the stand-in on loopback:
// what the app uploads is what the service takes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "chat/SettingViewModel.h"
#include "tests/support/StandInFixture.h"
#include "tests/support/TestData.h"

namespace yumbora::testing {
namespace setting_view_model_chat_service_test {

// Paths start at the test data folder, and "../" reaches the service's seed files from there. A
// file that can't be opened gives an empty vector and no error, so the test checks the size before
// sending.
std::vector<std::uint8_t> fileBytes(const std::string& underTests) {
  std::ifstream in(testDataFolder() / underTests, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts finished loads and finished sends, which the tests wait on, since the answers come from a
// real transport and not at once.
struct SettingViewModelChatServiceTest : StandInTest {
  SettingViewModelChatServiceTest() : StandInTest("yumbora-settings-chat") {}
  std::shared_ptr<SettingViewModel> model = std::make_shared<SettingViewModel>();
  int fetched = 0;
  int sendsFinished = 0;

  void SetUp() override {
    StandInTest::SetUp();
    if (HasFatalFailure()) return;
    signIn();
    model->setChatEvents({[this](bool, std::size_t) { ++fetched; }, [this](const MessageRow&) { ++sendsFinished; }});
  }
  void TearDown() override {
    model.reset();
    StandInTest::TearDown();
  }
};

TEST_F(SettingViewModelChatServiceTest, TheServiceStoresEachKindOfMessageTheAppSends) {
  OrderModel order;
  order.id = 5046;
  order.orderNo = "YB310322";
  order.restaurantId = 13;
  model->orderId = std::to_string(order.id);
  model->orderDetail = order;
  model->restaurantId = 13;
  model->fetchNewMessages(true);
  // The first load sends the opening message by itself, so both counters have to reach one before
  // the cases start counting.
  ASSERT_TRUE(runUntil([this] { return fetched == 1 && sendsFinished == 1; })) << "the load and the opening message";
  const auto loaded = model->arrNewMessages.get().size();
  ASSERT_GT(loaded, 0u) << "the seeded conversation";
  ASSERT_FALSE(model->arrMessages.get().back()->isFailed) << "the service stored the opening message";

  const std::string dishPhoto = "../service/seed/chat/seed-dish-photo.png";
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::vector<std::uint8_t>> attachment;
    std::int64_t kind;
    bool stored;
  };
  // Kind 0 is a text, 1 a picture and 2 a voice note. The last two cases send bytes that don't fit
  // their kind, and must come back as failed rows without a service id.
  const std::vector<Case> cases{
      {"a text", "The fries were cold", std::nullopt, 0, true},
      {"a PNG picture", "", fileBytes(dishPhoto), 1, true},
      {"a JPEG picture", "", fileBytes("platform/ui/fuzz/RemoteImageDecode/still.jpg"), 1, true},
      {"a voice note", "", fileBytes("../service/seed/chat/seed-voice-note.m4a"), 2, true},
      {"a picture that is not one", "", std::vector<std::uint8_t>{'n', 'o', 't'}, 1, false},
      {"a voice note that is a picture", "", fileBytes(dishPhoto), 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.attachment) ASSERT_GT(c.attachment->size(), 0u);
    const auto before = sendsFinished;
    // The -1 makes the model append a row of its own, so the last row is this message. Holding on
    // to it lets the test see what the answer changes.
    model->sendMessage(c.text, c.attachment, c.kind, -1);
    auto row = model->arrMessages.get().back();
    ASSERT_TRUE(runUntil([&] { return sendsFinished == before + 1; }));
    EXPECT_EQ(row->isFailed, !c.stored);
    EXPECT_EQ(row->serviceId != 0, c.stored);
    if (c.stored && c.kind != 0) EXPECT_FALSE(row->strMessage.empty()) << "the stored file's address";
  }

  // The next load brings nothing the chat shows already.
  const auto rows = model->arrMessages.get().size();
  model->fetchNewMessages(false);
  ASSERT_TRUE(runUntil([this] { return fetched == 2; }));
  EXPECT_EQ(model->arrMessages.get().size(), rows);
}

}  // namespace setting_view_model_chat_service_test
}  // namespace yumbora::testing
