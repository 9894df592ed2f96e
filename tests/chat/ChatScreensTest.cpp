// The chat screens against the stand-in service on loopback.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "DrawnColour.h"
#include "ScriptedChatTransport.h"
#include "app/PushRouting.h"
#include "chat/ChatRestaurantViewController.h"
#include "chat/ChatScreenModel.h"
#include "chat/ChatView.h"
#include "chat/ChatViewController.h"
#include "chat/SupportChatViewController.h"
#include "network/NotificationNames.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/ScriptedImagePickerBackend.h"
#include "platform/media/audio/AudioSession.h"
#include "platform/ui/host/ScreenAudit.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/views/Text.h"
#include "tests/support/ScreenTest.h"
#include "ui/AnimationView.h"

namespace yumbora::testing {
namespace chat_screens_test {

using platform::ui::AnyView;
using namespace std::chrono_literals;

struct ChatScreensTest : ScreenTest {
  ChatScreensTest() : ScreenTest("yumbora-chat-screens") {}
  void SetUp() override {
    ScreenTest::SetUp();
    // A fatal failure in the base's SetUp returns from that function alone, so it has to be asked
    // for here, or signIn() would run on a half-built fixture.
    if (HasFatalFailure()) return;
    signIn();
  }
  // A restaurant's chat whose first load brought no messages, on a screen of its own for each `run`, with the
  // microphone allowed or not.
  std::shared_ptr<ScriptedChatTransport> openEmptyChat(bool microphoneAllowed, const std::string& run = "chat") {
    // The session is shared between tests, so it is cleared first and the permission scripted
    // after. Clearing here as well as at the end of a test means that a case which stopped early
    // on a failed ASSERT leaves nothing for the next one.
    platform::media::AudioSession::shared().reset();
    platform::media::AudioSession::shared().scriptRecordPermission(microphoneAllowed);
    auto transport = std::make_shared<ScriptedChatTransport>();
    show(AnyView(ChatViewController(page::ChatView{.restaurantId = "13"}, false, transport)).id(run));
    // The first load has to be the one fetch sent by now, because the next line answers it by
    // index 0.
    EXPECT_EQ(transport->count("GET"), 1u);
    transport->answer(0, platform::foundation::Json::array());
    settle();
    return transport;
  }
};

TEST_F(ChatScreensTest, TheDeclarativeChatShowsTheConversationAndSendsTheOpeningMessage) {
  OrderModel order;
  order.id = 5046;
  order.orderNo = "YB310322";
  order.restaurantId = 13;
  show(AnyView(ChatView(order)));
  ASSERT_TRUE(waitForText("Sorry about that! We are looking into it now."));
  EXPECT_TRUE(waitFor("chat.text.1")) << "a picture's row is a bubble of its text";
  EXPECT_FALSE(shows("chat.image.1"));
  EXPECT_FALSE(shows("chat.voice.3"));
  ASSERT_TRUE(waitFor("chat.text.4")) << "the opening message";
}

TEST_F(ChatScreensTest, TheChatListFindsRestaurantsByName) {
  show(AnyView(ChatRestaurantViewController()));
  // Row 2 on screen means that at least three threads have loaded, so the checks on rows 0 and 1
  // look at a filled list.
  ASSERT_TRUE(waitFor("chatList.row.2"));
  EXPECT_TRUE(showsText("Spice Route"));
  EXPECT_TRUE(shows("chatList.unread.0")) << "Spice Route's replies are unread";
  EXPECT_FALSE(shows("chatList.unread.1"));
  ASSERT_TRUE(host->tapIdentifier("chatList.search"));
  // Typed in lower case on purpose of the check: "baan" has to find "Baan Siam", so the search
  // must not depend on case.
  ASSERT_TRUE(host->type("baan"));
  settle();
  EXPECT_TRUE(showsText("Baan Siam"));
  EXPECT_FALSE(showsText("Spice Route"));
}

TEST_F(ChatScreensTest, AChatListThatCannotLoadSaysSoRatherThanThatThereAreNoChats) {
  // Scripted before the screen is shown, because the list loads as it appears. The text expected
  // below is the general wording for a failed request, not the message in this 500 answer's body.
  script("order-help/", 500, R"({"message": "The chats are resting."})");
  show(AnyView(ChatRestaurantViewController()));
  ASSERT_TRUE(waitFor("chatList.empty"));
  EXPECT_TRUE(showsText("The service could not complete the request."));
  EXPECT_FALSE(showsText("No chats yet"));
}

TEST_F(ChatScreensTest, TheSupportChatGreetsTheDinerUnlessAPushOpenedIt) {
  show(AnyView(SupportChatViewController(false)));
  EXPECT_TRUE(waitForText("Hi there! What can we help you with today?"));
  // The new id makes this a fresh screen instead of an update of the one above, whose greeting
  // could otherwise still be in its state. The wait for a stored reply comes before the check that
  // there is no greeting, which an unloaded screen would pass too.
  show(AnyView(SupportChatViewController(true)).id("opened from a push"));
  ASSERT_TRUE(waitForText("Thanks, we have refunded the missing drink."));
  settle();
  EXPECT_FALSE(showsText("Hi there! What can we help you with today?"));
}

// A voice row's track runs level with the centre of its play button, in colours its bubble shows: lighter than the
// diner's bubble of the app's colour, and of the app's warm colour in the restaurant's grey one.
TEST_F(ChatScreensTest, AVoiceRowsTrackIsLevelWithItsButtonAndShowsOnItsBubble) {
  auto transport = std::make_shared<ScriptedChatTransport>();
  show(AnyView(ChatViewController(page::ChatView{.restaurantId = "13"}, false, transport)));
  // The third argument is the side, 1 for the restaurant and 0 for the diner, and the 2 after it
  // makes the row a voice note. The array's order gives the row indices, so index 0 below is the
  // restaurant's row and index 1 the diner's.
  transport->answer(0, platform::foundation::Json::array({storedChatMessage(1, "", 1, 2, "https://x/1.m4a"),
                                                          storedChatMessage(2, "", 0, 2, "https://x/2.m4a")}));
  settle();
  for (int index : {0, 1}) {
    SCOPED_TRACE(index == 0 ? "the restaurant's" : "the diner's");
    const auto* button = host->findIdentifier("chat.play." + std::to_string(index));
    const auto* track = host->findIdentifier("chat.voice.track." + std::to_string(index));
    const auto* bubble = host->findIdentifier("chat.voice." + std::to_string(index));
    // All three are needed before any frame is read; findIdentifier gives null for an element that
    // is not there.
    ASSERT_TRUE(button && track && bubble);
    EXPECT_NEAR(track->drawnFrame().midY(), button->drawnFrame().midY(), 1);
    // A touch on the track is told on the console; the note does not move.
    platform::foundation::LogCapture console;
    // The console capture is made anew on each pass, so the count of 1 below belongs to this row's
    // touch alone.
    ASSERT_TRUE(host->pressDown(track->drawnFrame().center()));
    ASSERT_TRUE(host->pressUp(track->drawnFrame().center()));
    EXPECT_EQ(console.count("Clicked"), 1u);
    // Two sample points: the bubble's ground 3 points in from its left edge, and the track 6
    // points before its right end, both half-way down their element.
    const auto ground = drawnColourAt(*host, {bubble->drawnFrame().minX() + 3, bubble->drawnFrame().midY()});
    const auto drawn = drawnColourAt(*host, {track->drawnFrame().maxX() - 6, track->drawnFrame().midY()});
    if (index == 1) {
      EXPECT_GT(drawn.green, ground.green + 30) << "a light track on the app's colour";
    } else {
      // A grey has nearly equal channels, so one of 230, 230, 230 gives a difference of 0 and
      // fails, and a blue gives a negative one. Only a colour with clearly more red than blue gets
      // past 20.
      EXPECT_GT(drawn.red, drawn.blue + 20) << "the app's warm colour, not the accent blue or a grey";
    }
  }
}

// A media item played to its end, as the platform announces it, is told on the console while a chat is shown.
TEST_F(ChatScreensTest, AMediaItemPlayedToItsEndIsToldWhileAChatIsShown) {
  // One capture spans both posts. The count of 0 after the first shows that no chat left from an
  // earlier test still listens, and the count of 1 after the second that the open chat reacts
  // once, not twice.
  platform::foundation::LogCapture console;
  platform::foundation::NotificationCenter::defaultCenter().post(kPlayerItemDidPlayToEndTime);
  EXPECT_EQ(console.count("Video Finished"), 0u) << "no chat listens";
  openEmptyChat(true);
  platform::foundation::NotificationCenter::defaultCenter().post(kPlayerItemDidPlayToEndTime);
  EXPECT_EQ(console.count("Video Finished"), 1u);
  platform::media::AudioSession::shared().reset();
}

// The order-help chat draws each author's picture by their rows; the support chat's rows carry none.
TEST_F(ChatScreensTest, OnlyTheOrderHelpChatShowsAuthorPictures) {
  struct Row {
    const char* name;
    std::function<AnyView()> screen;
    const char* shownText;
    bool pictures;
  };
  // The support chat is opened as if from a push. Each row names a text of its own conversation,
  // which the loop waits for before it counts pictures: a count of zero would prove nothing on a
  // chat that is still loading.
  const std::vector<Row> rows{
      {"the order-help chat",
       [] { return AnyView(ChatViewController(page::ChatView{.restaurantId = "13", .restaurantLogo = "x"})); },
       "Sorry about that! We are looking into it now.", true},
      {"the support chat", [] { return AnyView(SupportChatViewController(true)); },
       "Thanks, we have refunded the missing drink.", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    show(row.screen().id(row.name));
    ASSERT_TRUE(waitForText(row.shownText));
    settle();
    EXPECT_EQ(countWithPrefix("chat.author.") > 0, row.pictures);
  }
}

// A text the diner could not send carries the re-send marker in a room of its own beside the bubble, in both chats:
// the whole room takes the tap, so the audit finds it no smaller than a fingertip, and a tap asks to re-send.
TEST_F(ChatScreensTest, AFailedTextsReSendMarkerTakesTapsAcrossItsWholeRoom) {
  struct Row {
    const char* name;
    std::function<AnyView(std::shared_ptr<ChatTransport>)> screen;
    const char* postedTo;
  };
  // `postedTo` is the endpoint the screen's message goes to, by which the loop finds the open
  // POST. The support chat gets `true`, as when a push opened it, so that it does not greet the
  // diner first.
  const std::vector<Row> rows{
      {"the order-help chat",
       [](std::shared_ptr<ChatTransport> transport) {
         return AnyView(ChatViewController(page::ChatView{.restaurantId = "13"}, false, std::move(transport)));
       },
       "order-help/"},
      {"the support chat",
       [](std::shared_ptr<ChatTransport> transport) {
         return AnyView(SupportChatViewController(true, std::move(transport)));
       },
       "chat/"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto transport = std::make_shared<ScriptedChatTransport>();
    show(row.screen(transport).id(row.name));
    ASSERT_FALSE(transport->sent.empty());
    // One stored message fills row 0, so the text typed next becomes row 1. That is where the
    // index in "chat.failed.1" comes from.
    transport->answer(0, platform::foundation::Json::array({storedChatMessage(1, "How can we help?")}));
    settle();
    ASSERT_TRUE(host->tapIdentifier("chat.input"));
    ASSERT_TRUE(host->type("Where is my rider?"));
    ASSERT_TRUE(host->tapIdentifier("chat.send"));
    settle();
    // The request is looked up by endpoint and method among those not answered yet, so the test
    // does not depend on how many requests went out before it.
    const auto post = transport->open(row.postedTo, "POST");
    ASSERT_TRUE(post);
    // An answer of nullopt stands for a send that failed, which is what brings up the marker.
    transport->answer(*post, std::nullopt);
    settle();
    ASSERT_TRUE(waitFor("chat.failed.1"));
    EXPECT_FALSE(shows("chat.failed.0")) << "the other side's rows never carry it";
    EXPECT_NEAR(host->findIdentifier("chat.failed.1")->drawnFrame().width(), 35, 0.5) << "the marker's room";
    // The audit covers the whole screen, but findings about other elements are passed over here;
    // only one that names the marker fails the test.
    for (const auto& finding : platform::ui::auditScreen(*host))
      EXPECT_NE(finding.element, "chat.failed.1") << finding.reason;
    ASSERT_TRUE(host->tapIdentifier("chat.failed.1"));
    EXPECT_TRUE(waitForText("Message failed to send do you want to resend message?"));
  }
}

// A chat push shown while its own chat is on screen fetches at once, not at the next poll; one about another
// chat does not, and once the chat has gone nothing fetches.
TEST_F(ChatScreensTest, AChatPushWhileItsChatIsShownFetchesAtOnce) {
  // Wraps the bare data in the envelope that the routing reads: {"type":"quillmerechat"} becomes
  // {"data":{"type":"quillmerechat"}}. The parse result is dereferenced directly, so the texts
  // passed in must be valid JSON.
  auto push = [](const char* data) {
    routeForegroundPush(*platform::foundation::parseJson(std::string(R"({"data":)") + data + "}").value);
  };
  const char* thisChat = R"({"order_id":"5046","type":"restaurantchat","restaurant_id":"13"})";
  const char* support = R"({"type":"quillmerechat"})";
  struct Row {
    std::function<AnyView(std::shared_ptr<ChatTransport>)> screen;
    const char* itsPush;
    std::vector<const char*> otherPushes;
  };
  // The other pushes each miss in one way: the same type with restaurant 14 instead of 13, the
  // other kind of chat, and an order's status for the very same restaurant and order. The support
  // chat is tried against the restaurant's push.
  const std::vector<Row> rows{
      {[](std::shared_ptr<ChatTransport> transport) {
         return AnyView(ChatViewController(page::ChatView{.restaurantId = "13"}, false, std::move(transport)));
       },
       thisChat,
       {R"({"order_id":"5046","type":"restaurantchat","restaurant_id":"14"})", support,
        R"({"order_id":"5046","type":"order","order_status":"Preparing"})"}},
      {[](std::shared_ptr<ChatTransport> transport) {
         return AnyView(SupportChatViewController(true, std::move(transport)));
       },
       support,
       {thisChat}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.itsPush);
    auto transport = std::make_shared<ScriptedChatTransport>();
    show(row.screen(transport));
    ASSERT_EQ(transport->count("GET"), 1u) << "the first load";
    transport->answer(0, platform::foundation::Json::array());
    for (const char* other : row.otherPushes) push(other);
    // Settling before the count gives a fetch wrongly started by one of these pushes the time to
    // show up.
    settle();
    EXPECT_EQ(transport->count("GET"), 1u) << "pushes about other things fetch nothing";
    push(row.itsPush);
    // Counted without settling, so the fetch has to go out within the push itself.
    EXPECT_EQ(transport->count("GET"), 2u) << "its own push fetches at once";
    // Answered so that no fetch is left open. Otherwise the later push might be ignored because of
    // that open fetch, and not because the chat has gone.
    transport->answer(1, platform::foundation::Json::array());

    // Replaces the chat with a plain text under another identity, which takes the chat off the
    // screen before its push arrives once more.
    show(AnyView(platform::ui::Text("elsewhere")).id(row.itsPush));
    push(row.itsPush);
    settle();
    EXPECT_EQ(transport->count("GET"), 2u) << "a chat no longer shown fetches nothing";
  }
}

// The record button held through the UI layer's press, on the host's virtual clock: going down records, a slide
// far enough towards the leading edge cancels, letting go sends what was held longer than a second.
TEST_F(ChatScreensTest, HoldingTheRecordButtonRecordsAndLettingGoSendsWhatWasHeld) {
  ::setenv("YUMBORA_MICROPHONE", "fixture", 1);
  // `slide` is the sideways move in points before letting go, negative towards the left; 0 means
  // no move at all.
  struct Row {
    const char* name;
    std::chrono::milliseconds held;
    double slide;
    bool sent;
    // What the console tells of the hold.
    std::vector<std::string> told;
  };
  // The rows mark the limits. A hold of exactly 1000 ms is not sent, so a second is not yet
  // enough, while 2500 ms is. A slide of 80 points cancels and one of 20 does not, so the
  // cancelling distance lies between them. A hold that is too short still ends with "onFinished";
  // "onCancel" comes from the slide alone.
  for (const Row& row : {Row{"held and let go", 2500ms, 0, true, {"onStart", "onFinished 2.5"}},
                         Row{"held a second", 1000ms, 0, false, {"onStart", "onFinished 1.0"}},
                         Row{"a tap", 0ms, 0, false, {"onStart", "onFinished 0.0"}},
                         Row{"slid away", 2000ms, -80, false, {"onStart", "onCancel"}},
                         Row{"a small slide on the way", 2000ms, -20, true, {"onStart", "onFinished 2.0"}}}) {
    SCOPED_TRACE(row.name);
    auto transport = openEmptyChat(true, row.name);
    platform::foundation::LogCapture console;
    const platform::ui::Node* mic = host->findIdentifier("chat.mic");
    ASSERT_NE(mic, nullptr);
    // The point is worked out before the press, and the move and release are aimed with it, so
    // they do not need the button's node once the record view is up.
    const platform::ui::Point at = mic->drawnFrame().center();

    ASSERT_TRUE(host->pressDown(at)) << "the record button takes the press";
    EXPECT_TRUE(shows("chat.record")) << "recording from the moment it went down";
    host->advance(row.held);
    const platform::ui::Point lifted{at.x + row.slide, at.y};
    if (row.slide != 0) {
      ASSERT_TRUE(host->pressMove(lifted));
      // `sent` doubles here as "still recording": of the two rows that slide, -80 is the unsent
      // one and -20 the sent one.
      EXPECT_EQ(shows("chat.record"), row.sent) << "sliding far enough cancels at once";
    }
    // The finger is lifted after a cancel too. The list of told lines then shows that no
    // "onFinished" follows an "onCancel".
    ASSERT_TRUE(host->pressUp(lifted));
    EXPECT_FALSE(shows("chat.record"));
    // Other console lines are skipped, but the order and number of those starting with "on" must
    // match exactly. The clock has not moved since the slide, so the cancel animation has not
    // ended and its "onAnimationEnd" is not among them.
    std::vector<std::string> told;
    for (const auto& line : console.lines())
      if (line.starts_with("on")) told.push_back(line);
    EXPECT_EQ(told, row.told);
    EXPECT_EQ(transport->count("POST"), row.sent ? 1u : 0u);
    EXPECT_EQ(shows("chat.voice.0"), row.sent);
    if (row.sent) {
      // The longest hold is 2.5 seconds, well short of the 30 second poll, so the last request
      // sent is the voice note's post. An "is_attach" of "2" marks a voice note.
      const auto& sent = transport->sent.back().request;
      EXPECT_EQ(sent.parameters.value("is_attach", ""), "2") << sent.parameters.dump();
      ASSERT_TRUE(sent.upload);
      EXPECT_FALSE(sent.upload->bytes.empty());
    }
    // Checked for each row, sent or not: a sent note travels as bytes in the request, so its file
    // is not needed afterwards.
    EXPECT_FALSE(std::filesystem::exists(VoiceNoteRecorder::defaultFile())) << "no recording is left behind";
  }
  platform::media::AudioSession::shared().reset();
}

// While the microphone is not allowed the record button records nothing and, tapped, says where to allow it.
TEST_F(ChatScreensTest, WithoutTheMicrophoneTheRecordButtonRemindsTheDiner) {
  openEmptyChat(false);
  const platform::ui::Node* mic = host->findIdentifier("chat.mic");
  ASSERT_NE(mic, nullptr);
  // With no permission the button offers no press to hold, so the host finds nothing to take it.
  // The tap on the next line is a separate gesture and is still taken.
  EXPECT_FALSE(host->pressDown(mic->drawnFrame().center())) << "no hold to record";
  ASSERT_TRUE(host->tapIdentifier("chat.mic"));
  EXPECT_TRUE(showsText("Please allow microphone from settings to record audio"));
  EXPECT_FALSE(shows("chat.record"));
  platform::media::AudioSession::shared().reset();
}

// Stored messages from the restaurant, ids `first` to `last`, each long enough to take a few lines.
platform::foundation::Json replies(std::int64_t first, std::int64_t last) {
  return storedChatMessages(first, last, "Reply ", ": we are looking into your order right now");
}

// The chat keeps its last row in view as rows come and go out; while the diner reads further up, rows that
// arrive are counted on a badge instead, which takes the diner down to them.
TEST_F(ChatScreensTest, TheListFollowsItsEndAndCountsWhatArrivesWhileTheDinerReadsAbove) {
  auto transport = std::make_shared<ScriptedChatTransport>();
  show(AnyView(ChatViewController(page::ChatView{.restaurantId = "13"}, false, transport)));
  // Moves the clock by one poll and answers the request that this brought, whose index is the size
  // of `sent` beforehand. A failed ASSERT leaves only this lambda, which is why the callers wrap
  // it in ASSERT_NO_FATAL_FAILURE.
  const auto poll = [&](platform::foundation::Json answer) {
    const auto before = transport->sent.size();
    host->advance(30s);
    ASSERT_EQ(transport->sent.size(), before + 1) << "the poll";
    transport->answer(before, std::move(answer));
    settle();
  };
  // A negative distance scrolls up to the older rows; the positive one used further down goes to
  // the end.
  const auto readAbove = [&] {
    ASSERT_TRUE(host->scroll(host->findType("ScrollView"), {0, -5000}));
    settle();
  };

  // Row indices are one below the ids: ids 1 to 20 fill rows 0 to 19, the polls add rows 20 and
  // 21, then 22, then 23, and the diner's own message at the end becomes row 24.
  transport->answer(0, replies(1, 20));
  settle();
  EXPECT_TRUE(shownWholeInList("chat.text.19")) << "the first load shows the newest row";
  EXPECT_FALSE(shownWholeInList("chat.text.0"));

  readAbove();
  ASSERT_NO_FATAL_FAILURE(poll(replies(21, 22)));
  EXPECT_FALSE(shownWholeInList("chat.text.21")) << "the diner stays where they read";
  ASSERT_TRUE(shows("chat.newMessages"));
  EXPECT_NE(host->findText("2"), nullptr) << "two rows came";
  ASSERT_TRUE(host->tapIdentifier("chat.newMessages"));
  settle();
  EXPECT_TRUE(shownWholeInList("chat.text.21")) << "the badge takes the diner to the end";
  EXPECT_FALSE(shows("chat.newMessages"));

  ASSERT_NO_FATAL_FAILURE(poll(replies(23, 23)));
  EXPECT_TRUE(shownWholeInList("chat.text.22")) << "at the end, the list follows a new row";
  EXPECT_FALSE(shows("chat.newMessages"));

  readAbove();
  ASSERT_NO_FATAL_FAILURE(poll(replies(24, 24)));
  ASSERT_TRUE(shows("chat.newMessages"));
  // The second way to clear the badge: reaching the end by hand, without tapping it.
  ASSERT_TRUE(host->scroll(host->findType("ScrollView"), {0, 50000}));
  settle();
  EXPECT_FALSE(shows("chat.newMessages")) << "scrolled down to the end, the new row is seen";

  readAbove();
  ASSERT_TRUE(host->tapIdentifier("chat.input"));
  ASSERT_TRUE(host->type("Still waiting"));
  ASSERT_TRUE(host->tapIdentifier("chat.send"));
  settle();
  EXPECT_TRUE(shownWholeInList("chat.text.24")) << "a message sent from further up shows at once";
}

// An empty chat shows the looping "no_message" animation.
TEST_F(ChatScreensTest, AnEmptyChatPlaysTheNoMessageAnimation) {
  auto transport = std::make_shared<ScriptedChatTransport>();
  show(AnyView(ChatViewController(page::ChatView{.restaurantId = "13"}, false, transport)));
  transport->answer(0, platform::foundation::Json::array());
  settle();
  const platform::ui::Node* panel = host->findIdentifier("chat.empty.animation");
  ASSERT_NE(panel, nullptr);
  std::shared_ptr<platform::ui::uikit::View> shown;
  // Walks the nodes that wrap a UIKit view and keeps the last one found, so the animation must be
  // the last such view on the empty screen. If it were another view, the cast below would give
  // null and the ASSERT would stop the test.
  for (auto* node : host->findAll(
           [](const platform::ui::Node& node) { return platform::ui::uikit::representedView(node) != nullptr; }))
    shown = platform::ui::uikit::representedView(*node);
  auto animation = std::dynamic_pointer_cast<AnimationView>(shown);
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->name(), "no_message");
  EXPECT_TRUE(animation->isPlaying());
  EXPECT_TRUE(animation->loopsForever());
}

// The order-help chat offers the camera and the library and records voice notes; the declarative chat about an
// order offers only its "Photo Library" and no voice notes, with send always at hand.
TEST_F(ChatScreensTest, EachOrderHelpChatOffersItsOwnAttachments) {
  auto pickers = std::make_shared<platform::media::ScriptedImagePickerBackend>();
  // The backend is installed for the whole process, before any screen can ask for a picker, and
  // taken out again with nullptr after the loop.
  platform::media::ImagePickerBackend::install(pickers);
  platform::media::AudioSession::shared().reset();
  platform::media::AudioSession::shared().scriptRecordPermission(true);
  OrderModel order;
  order.id = 5046;
  order.orderNo = "YB310322";
  order.restaurant.id = 13;
  struct Row {
    const char* name;
    std::function<AnyView(std::shared_ptr<ChatTransport>)> screen;
    const char* placeholder;
    std::vector<std::string> offered;
    std::vector<std::string> notOffered;
    bool recordsVoice;
  };
  // "Photo library" and "Photo Library" differ in one capital and belong to different screens, so
  // the text checks below have to tell case apart.
  const std::vector<Row> rows{
      {"the chat screen",
       [](std::shared_ptr<ChatTransport> transport) {
         return AnyView(ChatViewController(page::ChatView{.restaurantId = "13"}, false, std::move(transport)));
       },
       "Type a message",
       {"Take photo", "Photo library", "Cancel"},
       {"Photo Library"},
       true},
      {"the declarative chat",
       [order](std::shared_ptr<ChatTransport> transport) { return AnyView(ChatView(order, std::move(transport))); },
       "Type here...",
       {"Photo Library", "Cancel"},
       {"Take photo", "Photo library"},
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto transport = std::make_shared<ScriptedChatTransport>();
    show(row.screen(transport).id(row.name));
    transport->answer(0, platform::foundation::Json::array());
    settle();
    EXPECT_TRUE(showsText(row.placeholder));
    EXPECT_EQ(shows("chat.mic"), row.recordsVoice);
    EXPECT_EQ(shows("chat.send"), !row.recordsVoice) << "send stands there before anything is typed";
    ASSERT_TRUE(host->tapIdentifier("chat.attach"));
    settle();
    for (const auto& text : row.offered) EXPECT_TRUE(showsText(text)) << text;
    for (const auto& text : row.notOffered) EXPECT_FALSE(showsText(text)) << text;
    // Closes the sheet, so that the next row does not start with this one's choices still on
    // screen.
    ASSERT_TRUE(host->tapText("Cancel"));
    settle();
  }
  platform::media::ImagePickerBackend::install(nullptr);
  platform::media::AudioSession::shared().reset();
}

// Sliding away ends the recording at once; the record view then plays its cancel animation and gives the input
// back when it ends.
TEST_F(ChatScreensTest, ACancelledRecordingPlaysItsCancelAnimationThenTheInputReturns) {
  ::setenv("YUMBORA_MICROPHONE", "fixture", 1);
  auto transport = openEmptyChat(true);
  const platform::ui::Node* mic = host->findIdentifier("chat.mic");
  ASSERT_NE(mic, nullptr);
  const platform::ui::Point at = mic->drawnFrame().center();
  platform::foundation::LogCapture console;
  ASSERT_TRUE(host->pressDown(at));
  host->advance(2s);
  ASSERT_TRUE(host->pressMove({at.x - 100, at.y}));
  EXPECT_EQ(console.count("onCancel"), 1u);
  EXPECT_FALSE(shows("chat.record"));
  EXPECT_TRUE(shows("chat.record.cancelled")) << "the cancel animation plays";
  EXPECT_FALSE(shows("chat.input"));
  // Half the animation has passed at the release, which must neither end it nor start anything.
  // The full length added afterwards makes one and a half in all, safely past the end.
  host->advance(ChatScreenModel::kCancelAnimation / 2);
  EXPECT_TRUE(shows("chat.record.cancelled"));
  ASSERT_TRUE(host->pressUp({at.x - 100, at.y}));
  EXPECT_EQ(console.count("onAnimationEnd"), 0u);
  host->advance(ChatScreenModel::kCancelAnimation);
  EXPECT_FALSE(shows("chat.record.cancelled")) << "the animation ended";
  EXPECT_EQ(console.count("onAnimationEnd"), 1u);
  // The press lasted 2 seconds before the slide, so a hold that finished would have been told as
  // "onFinished 2.0".
  EXPECT_EQ(console.count("onFinished 2.0"), 0u) << "a cancelled hold does not finish";
  EXPECT_TRUE(shows("chat.input"));
  EXPECT_EQ(transport->count("POST"), 0u);
  EXPECT_FALSE(std::filesystem::exists(VoiceNoteRecorder::defaultFile()));
  platform::media::AudioSession::shared().reset();
}

// A thread tapped in the list (the filtered one while searching) pushes that thread's chat; an order chosen in
// the order picker pushes the chat about it, by the order's id; "Select" does nothing until an order is chosen.
TEST_F(ChatScreensTest, TheChatListOpensAThreadOrAChatAboutAChosenOrder) {
  show(AnyView(ChatRestaurantViewController()));
  ASSERT_TRUE(waitFor("chatList.row.2"));
  // Gives the chat just pushed, or nothing if the path does not hold exactly one entry or that
  // entry is not a chat. Each step below therefore empties the path first. The result is a copy,
  // so it stays valid after the path is cleared.
  const auto pushedChat = [this]() -> std::optional<page::ChatView> {
    const auto& path = coordinator->path.get();
    if (path.size() != 1) return std::nullopt;
    const auto* chat = path.front().as<page::ChatView>();
    return chat ? std::optional(*chat) : std::nullopt;
  };

  ASSERT_TRUE(host->tapIdentifier("chatList.row.0"));
  settle();
  auto first = pushedChat();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->restaurantId, "13");
  EXPECT_EQ(first->orderId, 5046);
  EXPECT_FALSE(first->restaurantLogo.empty());
  EXPECT_FALSE(first->orderDetails) << "a thread carries no order";

  coordinator->path = {};
  ASSERT_TRUE(host->tapIdentifier("chatList.search"));
  ASSERT_TRUE(host->type("baan"));
  settle();
  // Row numbers follow the filtered list: row 0 was restaurant 13's thread before the search and
  // is now restaurant 4's.
  ASSERT_TRUE(host->tapIdentifier("chatList.row.0"));
  settle();
  auto searched = pushedChat();
  ASSERT_TRUE(searched);
  EXPECT_EQ(searched->restaurantId, "4") << "the thread of the filtered list";
  EXPECT_EQ(searched->orderId, 5032);

  coordinator->path = {};
  ASSERT_TRUE(host->tapIdentifier("chatList.selectOrder"));
  ASSERT_TRUE(waitFor("selectOrder.row.0"));
  // Whether the tap is taken is left unchecked, since a disabled button may refuse it. What counts
  // is that the picker stays up and the path stays empty.
  host->tapIdentifier("selectOrder.select");
  settle();
  EXPECT_TRUE(shows("SelectOrderView")) << "nothing chosen yet: Select does nothing";
  EXPECT_TRUE(coordinator->path.get().empty());
  ASSERT_TRUE(host->tapIdentifier("selectOrder.row.0"));
  settle();
  ASSERT_TRUE(host->tapIdentifier("selectOrder.select"));
  settle();
  auto about = pushedChat();
  ASSERT_TRUE(about);
  ASSERT_TRUE(about->orderDetails);
  EXPECT_NE(about->orderDetails->id, 0);
  EXPECT_EQ(about->orderId, about->orderDetails->id) << "the order's id, not its number";
  // The restaurant's id comes from the order's own field, while the logo comes from the restaurant
  // record nested in it.
  EXPECT_EQ(about->restaurantId, std::to_string(about->orderDetails->restaurantId));
  EXPECT_EQ(about->restaurantLogo, about->orderDetails->restaurant.logo);
}

// The two chat screens that poll post "getMessageCount" after every fetch answer they handle; the declarative chat
// about an order does not.
TEST_F(ChatScreensTest, ThePollingChatsPostTheMessageCountAfterEachFetch) {
  OrderModel order;
  order.id = 5046;
  order.restaurantId = 13;
  struct Row {
    const char* name;
    std::function<AnyView(std::shared_ptr<ChatTransport>)> screen;
    const char* endpoint;
    std::size_t posts;
  };
  const std::vector<Row> rows{
      {"the order-help chat",
       [](std::shared_ptr<ChatTransport> transport) {
         return AnyView(ChatViewController(page::ChatView{.restaurantId = "13"}, false, std::move(transport)));
       },
       "order-help/", 2},
      {"the support chat",
       [](std::shared_ptr<ChatTransport> transport) {
         return AnyView(SupportChatViewController(true, std::move(transport)));
       },
       "chat/", 2},
      {"the declarative chat",
       [order](std::shared_ptr<ChatTransport> transport) { return AnyView(ChatView(order, std::move(transport))); },
       "order-help/", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Declared before the observation, whose callback writes into it by reference, so that it is
    // destroyed after it.
    std::vector<platform::foundation::Json> posted;
    auto observation = platform::foundation::NotificationCenter::defaultCenter().observe(
        std::string(NotificationName::getMessageCount),
        [&posted](const platform::foundation::Notification& note) { posted.push_back(note.userInfo); });
    auto transport = std::make_shared<ScriptedChatTransport>();
    show(row.screen(transport).id(row.name));
    settle();
    // The first pass answers the load on opening, the second the poll 30 seconds later. A screen
    // with no open fetch leaves the loop early, which hides no fault in the polling chats: one
    // that did not ask again would have posted once, not twice.
    for (int fetch = 0; fetch < 2; ++fetch) {
      if (fetch == 1) host->advance(30s);
      auto open = transport->open(row.endpoint, "GET");
      if (!open) break;
      transport->answer(*open, platform::foundation::Json::array());
      settle();
    }
    EXPECT_EQ(posted.size(), row.posts);
    for (const auto& info : posted) EXPECT_EQ(info, (platform::foundation::Json{{"isFromNotification", 0}}));
  }
}

// While a stored voice note is fetched to play, the chat's poll asks nothing; it asks again once the fetch ended.
TEST_F(ChatScreensTest, AVoiceNoteBeingFetchedHoldsThePollBack) {
  // A listener that never answers keeps the fetch under way until it closes.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port stays 0 from the initialiser, so the system picks a free one; getsockname() reads it
  // back for the note's address.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Nothing ever calls accept(). The system still completes the connection from its queue, so the
  // player's request connects and then waits.
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string note = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/note.m4a";

  auto transport = std::make_shared<ScriptedChatTransport>();
  show(AnyView(ChatViewController(page::ChatView{.restaurantId = "13"}, false, transport)));
  transport->answer(0, platform::foundation::Json::array({storedChatMessage(1, "", 1, 2, note)}));
  settle();
  ASSERT_TRUE(host->tapIdentifier("chat.play.0"));
  // Two poll intervals pass, yet the single GET is still the first load.
  host->advance(30s);
  host->advance(30s);
  EXPECT_EQ(transport->count("GET"), 1u) << "no fetch while the voice note comes";
  ::close(listener);
  // Closing the listener fails the fetch in real time, at a moment the host's clock knows nothing
  // of. Each try therefore moves that clock by one more poll until the second GET goes out.
  EXPECT_TRUE(waitUntil([&] {
    host->advance(30s);
    return transport->count("GET") == 2u;
  })) << "the poll asks again once the fetch failed";
}

}  // namespace chat_screens_test
}  // namespace yumbora::testing
