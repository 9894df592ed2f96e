// The declarative order-help chat about one order, over scripted answers: its plain bubbles and how it sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "DrawnColour.h"
#include "ScriptedChatTransport.h"
#include "chat/ChatDates.h"
#include "chat/ChatView.h"
#include "platform/media/ScriptedImagePickerBackend.h"
#include "tests/support/PickedPicture.h"
#include "tests/support/ScreenTest.h"

namespace yumbora::testing {
namespace chat_view_test {

using platform::foundation::Json;
using platform::ui::AnyView;
using platform::ui::uikit::Image;

struct ChatViewTest : ScreenTest {
  ChatViewTest() : ScreenTest("yumbora-chat-view") {}
  std::shared_ptr<ScriptedChatTransport> transport = std::make_shared<ScriptedChatTransport>();
  std::shared_ptr<platform::media::ScriptedImagePickerBackend> pickers =
      std::make_shared<platform::media::ScriptedImagePickerBackend>();

  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    signIn();
    platform::media::ImagePickerBackend::install(pickers);
  }
  void TearDown() override {
    platform::media::ImagePickerBackend::install(nullptr);
    ScreenTest::TearDown();
  }

  // The chat about order 5046 of restaurant 21 (its nested record says 13), its first load answered with `rows`.
  void open(Json rows) {
    OrderModel order;
    order.id = 5046;
    order.orderNo = "YB310322";
    order.restaurantId = 21;
    order.restaurant.id = 13;
    show(AnyView(ChatView(order, transport)));
    settle();
    auto load = transport->open("order-help/", "GET");
    ASSERT_TRUE(load);
    transport->answer(*load, std::move(rows));
    settle();
  }
  std::vector<const ChatRequest*> posts() const {
    std::vector<const ChatRequest*> out;
    for (const auto& sent : transport->sent)
      if (sent.request.method == "POST") out.push_back(&sent.request);
    return out;
  }
  // The colour drawn just inside the leading edge of an element, half-way down.
  DrawnColour colourInside(const std::string& identifier) {
    const auto* node = host->findIdentifier(identifier);
    if (!node) return {};
    const auto frame = node->drawnFrame();
    return drawnColourAt(*host, {frame.minX() + 4, frame.midY()});
  }
};

// Each row is its text alone: the restaurant's at the left on light grey, the diner's at the right on blue; no
// time, no author's picture, no failed mark, not even for a send that failed.
TEST_F(ChatViewTest, RowsAreTheirTextAloneInTheirOwnBubbles) {
  auto mine = storedChatMessage(2, "Where is my order?", 0);
  ASSERT_NO_FATAL_FAILURE(open(Json::array({storedChatMessage(1, "Sorry about that!"), mine})));
  EXPECT_EQ(transport->sent.front().request.parameters.value("restaurant_id", Json()), Json(21))
      << "the order's own restaurant";
  ASSERT_TRUE(shows("chat.text.0") && shows("chat.text.1"));
  const auto theirs = host->findIdentifier("chat.text.0")->drawnFrame();
  const auto ours = host->findIdentifier("chat.text.1")->drawnFrame();
  EXPECT_LT(theirs.minX(), 40) << "the restaurant's at the left";
  EXPECT_GT(ours.maxX(), platform::ui::kDeviceWidth - 40) << "the diner's at the right";
  const DrawnColour grey = colourInside("chat.text.0");
  EXPECT_GT(std::min({grey.red, grey.green, grey.blue}), 215);
  EXPECT_LT(std::abs(grey.red - grey.blue), 12) << "light grey";
  const DrawnColour blue = colourInside("chat.text.1");
  EXPECT_GT(blue.blue, 235);
  EXPECT_LT(blue.red, 90) << "blue";

  EXPECT_FALSE(showsText(chatRowDateText(mine["created"].get<std::string>()))) << "no time";
  EXPECT_EQ(countWithPrefix("chat.author."), 0u) << "no author's picture";
  const auto opening = transport->open("order-help/", "POST");
  ASSERT_TRUE(opening) << "the opening message about the order";
  transport->answer(*opening, std::nullopt);
  settle();
  EXPECT_EQ(countWithPrefix("chat.failed."), 0u) << "a failed send is drawn like any other row";
}

// Send takes the field as typed, spaces and all, an empty one too; a picture goes once, as JPEG, from the
// library; a picker closed without a pick sends nothing.
TEST_F(ChatViewTest, TextGoesAsTypedAndAPictureOnceAsJpeg) {
  ASSERT_NO_FATAL_FAILURE(open(Json::array()));
  const auto before = posts().size();  // the opening message
  ASSERT_TRUE(host->tapIdentifier("chat.input"));
  ASSERT_TRUE(host->type("  two spaces  "));
  ASSERT_TRUE(host->tapIdentifier("chat.send"));
  settle();
  ASSERT_TRUE(host->tapIdentifier("chat.send"));
  settle();
  auto sent = posts();
  ASSERT_EQ(sent.size(), before + 2);
  EXPECT_EQ(sent[before]->parameters.value("message", ""), "  two spaces  ");
  EXPECT_EQ(sent[before + 1]->parameters.value("message", "x"), "") << "an empty field sends an empty message";
  EXPECT_TRUE(showsText("  two spaces  "));

  for (bool picks : {true, false}) {
    SCOPED_TRACE(picks ? "a pick" : "closed without one");
    ASSERT_TRUE(host->tapIdentifier("chat.attach"));
    EXPECT_TRUE(showsText("Photo Library"));
    EXPECT_FALSE(showsText("Take photo")) << "the library only";
    ASSERT_TRUE(host->tapText("Photo Library"));
    settle();
    ASSERT_TRUE(picks ? pickers->pick(pickedPicture()) : pickers->cancel());
    settle();
  }
  sent = posts();
  ASSERT_EQ(sent.size(), before + 3) << "one picture, sent once";
  const auto& picture = *sent.back();
  EXPECT_EQ(picture.parameters.value("is_attach", ""), "1");
  ASSERT_TRUE(picture.upload);
  EXPECT_TRUE(picture.upload->fileName.ends_with(".jpeg"));
  ASSERT_GE(picture.upload->bytes.size(), 3u);
  EXPECT_EQ(picture.upload->bytes[0], 0xff);
  EXPECT_EQ(picture.upload->bytes[1], 0xd8) << "JPEG bytes";
}

}  // namespace chat_view_test
}  // namespace yumbora::testing
