/*
 * Drives a UI without a window by sending JSON command lines to an Automation bound to a TestHost,
 * then checks the JSON answers. Most tests hand a table of steps to one player, which keeps a
 * single host alive for the whole table, so a later step sees the state that earlier ones left.
 * The others build the host themselves because they need the node tree, the written image, the
 * stream interface or the list of tapped cards. Small views supply something to act on and show
 * the effect of each action in their texts, where a following find command can read it. Time moves
 * through commands as well, so delays and holds come out as exact numbers.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/JsonText.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UI.h"
#include "platform/ui/host/Automation.h"
#include "platform/ui/host/PngWriter.h"

namespace platform::ui {
namespace render_automation_tests {

using platform::foundation::Json;

struct Screen : View<Screen> {
  State<std::string> name{""};
  State<int> submitted{0};
  State<std::string> status{"idle"};
  AnyView body() const {
    // The handlers capture copies of these State values. A set through a copy must reach the same
    // storage as the field, since the texts below have to show the result.
    auto s = submitted;
    auto st = status;
    std::vector<AnyView> rows;
    // Forty rows of 40 without spacing make 1600 of content in a list 200 high, which leaves 1400
    // to scroll.
    for (int i = 0; i < 40; ++i) rows.push_back(Text("Row " + std::to_string(i)).frame(std::nullopt, 40));
    return VStack({TextField("Your name", name.binding()).onSubmit([s] { s.set(*s + 1); }).frame(300, 44),
                   Text("name [" + *name + "] submitted " + std::to_string(*submitted)),
                   Button("Later",
                          [st] {
                            // Runs on the main run loop's clock, so the status changes when the
                            // advance command has moved that clock far enough, not after two real
                            // seconds.
                            platform::foundation::RunLoop::main().postDelayed(std::chrono::seconds(2),
                                                                              [st] { st.set("done"); });
                          }),
                   Text("status " + *status).accessibilityIdentifier("status"),
                   ScrollView({VStack({.spacing = 0}, rows)}).frame(300, 200).accessibilityIdentifier("list")});
  }
};

// Both members point at text that the step does not own; string literals satisfy this.
struct Step {
  // Sent exactly as written, so it may deliberately be something other than valid JSON.
  const char* request;
  // Fields the answer must have, as a JSON object.
  const char* expected;
};

// Plays the steps against `screen` (the form above unless another is given).
void play(const std::vector<Step>& steps, AnyView screen = AnyView(Screen{})) {
  // One host and one automation serve all steps, so focus, state, scroll position and clock carry
  // over from step to step.
  TestHost host(std::move(screen));
  Automation automation(host);
  for (const auto& step : steps) {
    const std::string line = automation.answer(step.request);
    auto answer = platform::foundation::parseJson(line);
    // A failed ASSERT leaves this function, so the remaining steps are skipped instead of running
    // against an unknown state.
    ASSERT_TRUE(answer && answer.value->is_object()) << step.request << " -> " << line;
    auto expected = platform::foundation::parseJson(step.expected);
    ASSERT_TRUE(expected) << step.expected;
    // Goes through the expected keys alone, so additional fields in the answer do not fail a step.
    // A step expecting just "ok": false therefore leaves the error wording open.
    for (const auto& [key, value] : expected.value->items())
      EXPECT_EQ((*answer.value)[key], value) << step.request << " -> " << line << " (key " << key << ")";
  }
}

// The order matters: typing is unhandled until the tap has given the field focus. Submitting
// raises the count to 1, and clearing then empties the name but keeps that count.
TEST(AutomationProtocol, FindTapTypeAndSubmit) {
  play({
      {R"({"command": "find", "text": "Your name", "id": 7})", R"({"ok": true, "found": true, "id": 7})"},
      {R"({"command": "find", "text": "nowhere"})", R"({"ok": true, "found": false})"},
      {R"({"command": "find", "identifier": "status"})", R"({"ok": true, "found": true, "type": "Accessibility"})"},
      {R"({"command": "find", "type": "Text", "index": 1})", R"({"ok": true, "found": true, "type": "Text"})"},
      {R"({"command": "type", "text": "lost"})", R"({"ok": true, "handled": false})"},
      {R"({"command": "tap", "text": "Your name"})", R"({"ok": true, "handled": true})"},
      {R"({"command": "type", "text": "Ada"})", R"({"ok": true, "handled": true})"},
      {R"({"command": "submit"})", R"({"ok": true, "handled": true})"},
      {R"({"command": "find", "text": "name [Ada] submitted 1"})", R"({"ok": true, "found": true})"},
      {R"({"command": "clear"})", R"({"ok": true, "handled": true})"},
      {R"({"command": "find", "text": "name [] submitted 1"})", R"({"ok": true, "found": true})"},
      {R"({"command": "tap", "x": 1, "y": 1})", R"({"ok": true, "handled": false})"},
  });
}

// The button's delay is 2 seconds. After 1.5 the status is still idle, and a further 0.5 reaches
// exactly 2.0, which already counts as due.
TEST(AutomationProtocol, ClockScrollAndDrag) {
  play({
      {R"({"command": "tap", "text": "Later"})", R"({"ok": true, "handled": true})"},
      {R"({"command": "advance", "seconds": 1.5})", R"({"ok": true})"},
      {R"({"command": "find", "text": "status idle"})", R"({"ok": true, "found": true})"},
      {R"({"command": "advance", "seconds": 0.5})", R"({"ok": true})"},
      {R"({"command": "find", "text": "status done"})", R"({"ok": true, "found": true})"},
      {R"({"command": "scroll", "identifier": "list", "dy": 400})", R"({"ok": true, "moved": true})"},
      {R"({"command": "settle"})", R"({"ok": true})"},
      {R"({"command": "drag", "from": {"x": 195, "y": 600}, "to": {"x": 195, "y": 500}})", R"({"ok": true})"},
  });
}

// Each bad line must be answered without disturbing the session, which the successful find at the
// end confirms. The index cases cover a negative, a fraction and values too large for an index:
// 1.8446744073709552e19 is 2 to the 64th, one more than an unsigned 64-bit integer can hold. An id
// is returned even with an error, so a caller can match it to its request.
TEST(AutomationProtocol, BadLinesGetAnErrorAnswer) {
  play({
      {"not json", R"({"ok": false, "error": "The line is not a JSON object."})"},
      {"[1, 2]", R"({"ok": false, "error": "The line is not a JSON object."})"},
      {R"({"id": "a"})", R"({"ok": false, "id": "a", "error": "Missing \"command\"."})"},
      {R"({"command": 3})", R"({"ok": false, "error": "\"command\" must be a text."})"},
      {R"({"command": "fly"})", R"({"ok": false, "error": "Unknown command \"fly\"."})"},
      {R"({"command": "find"})",
       R"({"ok": false, "error": "Name an element by \"text\", \"identifier\" or \"type\"."})"},
      {R"({"command": "find", "type": "Text", "index": -1})", R"({"ok": false})"},
      {R"({"command": "find", "type": "Text", "index": 0.5})", R"({"ok": false})"},
      {R"({"command": "find", "type": "Text", "index": 1e300})", R"({"ok": false})"},
      {R"({"command": "find", "type": "Text", "index": 1.8446744073709552e19})", R"({"ok": false})"},
      {R"({"command": "tap", "text": "nowhere"})", R"({"ok": false, "error": "No element matches."})"},
      {R"({"command": "tap", "x": "left", "y": 2})", R"({"ok": false, "error": "\"x\" must be a number."})"},
      {R"({"command": "tap"})", R"({"ok": false, "error": "Missing \"x\"."})"},
      {R"({"command": "type"})", R"({"ok": false, "error": "Missing \"text\"."})"},
      {R"({"command": "drag", "from": {"x": 1, "y": 1}})", R"({"ok": false})"},
      {R"({"command": "drag", "from": [1, 1], "to": {"x": 1, "y": 1}})", R"({"ok": false})"},
      {R"({"command": "advance", "seconds": -1})", R"({"ok": false, "error": "\"seconds\" must not be negative."})"},
      {R"({"command": "advance", "seconds": 1e300})",
       R"({"ok": false, "error": "\"seconds\" must be at most a year."})"},
      {R"({"command": "advance", "seconds": 1e12})", R"({"ok": false})"},
      {R"({"command": "png", "path": "/tmp/x.png", "scale": 4})", R"({"ok": false})"},
      {R"({"command": "png", "path": "/nonexistent-folder/x.png"})", R"({"ok": false})"},
      {R"({"command": "find", "text": "Later"})", R"({"ok": true, "found": true})"},
  });
}

TEST(AutomationProtocol, DumpAndPng) {
  installPngWriting();
  TestHost host(Screen{});
  Automation automation(host);
  auto dump = platform::foundation::parseJson(automation.answer(R"({"command": "dump"})"));
  ASSERT_TRUE(dump);
  // The searched text includes the quotation marks, because the dump prints a text node's content
  // in quotes.
  EXPECT_NE((*dump.value)["tree"].get<std::string>().find("\"status idle\""), std::string::npos);

  const auto path = std::filesystem::temp_directory_path() / "yumbora-automation.png";
  // Removes a leftover from an earlier run, which could otherwise satisfy the size checks below.
  std::filesystem::remove(path);
  const std::string request = R"({"command": "png", "scale": 2, "path": ")" + path.string() + "\"}";
  EXPECT_EQ(automation.answer(request), R"({"ok":true})");
  // For an unreadable file cairo returns an error surface, not null. Its width and height read as
  // 0, so the checks fail without a crash.
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  // The scale multiplies the host's size: 390 by 844 at scale 2 gives 780 by 1688 pixels.
  EXPECT_EQ(cairo_image_surface_get_width(png), 780);
  EXPECT_EQ(cairo_image_surface_get_height(png), 1688);
  cairo_surface_destroy(png);
  std::filesystem::remove(path);
}

TEST(AutomationProtocol, ServesOneAnswerLinePerCommandLine) {
  TestHost host(Screen{});
  Automation automation(host);
  // Five lines go in and three answers come out. The empty line and the one with just spaces get
  // none, while the last is answered although no newline ends it.
  std::istringstream in(
      "{\"command\": \"settle\", \"id\": 1}\n\n   \nnot json\n{\"command\": \"find\", \"text\": \"Later\"}");
  std::ostringstream out;
  automation.serve(in, out);
  // Compares the whole output, including key order. The expected frame comes from asking the same
  // automation again, which works because find leaves the layout as it was.
  EXPECT_EQ(out.str(),
            "{\"id\":1,\"ok\":true}\n{\"ok\":false,\"error\":\"The line is not a JSON object.\"}\n"
            "{\"ok\":true,\"found\":true,\"type\":\"Text\",\"frame\":" +
                platform::foundation::compactJsonText(
                    (*platform::foundation::parseJson(automation.answer(R"({"command": "find", "text": "Later"})"))
                          .value)["frame"]) +
                "}\n");
}

// Cards in a scrolled list, each drawn a row lower than it is laid out (as a carousel moves its cards).
struct ShiftedCards : View<ShiftedCards> {
  // Not owned; the vector must outlive the host, as the card buttons append to it when tapped.
  std::vector<int>* tapped;
  AnyView body() const {
    std::vector<AnyView> cards;
    // Thirty cards of 40 make 1200 of content in a list 400 high, so 800 can be scrolled. The
    // identifier wraps the offset, so the node it finds has the unshifted layout frame.
    for (int i = 0; i < 30; ++i)
      cards.push_back(Button(Text("Card " + std::to_string(i)).frame(300, 40), [t = tapped, i] { t->push_back(i); })
                          .offset(0, 40)
                          .accessibilityIdentifier("card." + std::to_string(i)));
    return ScrollView({VStack({.spacing = 0}, cards)}).frame(300, 400).accessibilityIdentifier("cards");
  }
};

// A button that counts how long it was held on the host's clock and where the finger was lifted.
struct HeldButton : View<HeldButton> {
  State<std::string> status{"idle"};
  AnyView body() const {
    auto st = status;
    // The two gesture callbacks capture by value, so they share the start time through this
    // pointer: one writes it and the other reads it.
    auto began = std::make_shared<platform::foundation::TimePoint>();
    return VStack(
        {Color::rgb(0, 0, 1)
             .frame(80, 80)
             .gesture(DragGesture(0)
                          .onChange([st, began](const DragValue& v) {
                            // A change with no movement marks the press itself. The minimum
                            // distance of 0 makes the gesture report it before the finger moves,
                            // and later movement keeps the start time.
                            if (v.translation == Point{0, 0}) *began = platform::foundation::RunLoop::main().now();
                            st.set("held");
                          })
                          .onEnded([st, began](const DragValue& v) {
                            // Reads the same clock that the commands advance, so a press, an
                            // advance of 2 seconds and a release give exactly 2000 ms.
                            const auto held = platform::foundation::RunLoop::main().now() - *began;
                            st.set("lifted after " +
                                   std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(held).count()) +
                                   " ms at " + std::to_string(int(v.translation.x)));
                          }))
             .accessibilityIdentifier("hold"),
         Text(*st).accessibilityIdentifier("status")});
  }
};

// A release without a press, and a press on plain text, are unhandled and must not upset the real
// press that follows. The hold command does press, wait and release in one step, so it ends at 0
// with its own 2500 ms.
TEST(AutomationProtocol, PressReleaseAndATimedHold) {
  play(
      {
          {R"({"command": "release"})", R"({"ok": true, "handled": false})"},
          {R"({"command": "press", "text": "idle"})", R"({"ok": true, "handled": false})"},
          {R"({"command": "press", "identifier": "hold"})", R"({"ok": true, "handled": true})"},
          {R"({"command": "find", "text": "held"})", R"({"ok": true, "found": true})"},
          {R"({"command": "advance", "seconds": 2})", R"({"ok": true})"},
          {R"({"command": "release", "dx": -70})", R"({"ok": true, "handled": true})"},
          {R"({"command": "find", "text": "lifted after 2000 ms at -70"})", R"({"ok": true, "found": true})"},
          {R"({"command": "hold", "identifier": "hold", "seconds": 2.5})", R"({"ok": true, "handled": true})"},
          {R"({"command": "find", "text": "lifted after 2500 ms at 0"})", R"({"ok": true, "found": true})"},
          {R"({"command": "hold", "identifier": "hold", "seconds": -1})",
           R"({"ok": false, "error": "\"seconds\" must be from 0 to 600."})"},
          {R"({"command": "hold", "identifier": "hold"})", R"({"ok": false, "error": "Missing \"seconds\"."})"},
          {R"({"command": "hold", "identifier": "nowhere", "seconds": 1})",
           R"({"ok": false, "error": "No element matches."})"},
      },
      AnyView(HeldButton{}));
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. An answer that
// does not parse becomes an empty object, so the caller still receives a Json.
Json answerOf(Automation& automation, const std::string& request) {
  auto answer = platform::foundation::parseJson(automation.answer(request));
  EXPECT_TRUE(answer && (*answer.value)["ok"] == true) << request;
  return answer ? *answer.value : Json::object();
}

TEST(AutomationProtocol, FindReportsWhereAScrolledCardIsDrawn) {
  std::vector<int> tapped;
  TestHost host(ShiftedCards{.tapped = &tapped});
  Automation automation(host);
  // Card 12 starts at 12 * 40 = 480 in the content. Scrolled by 300 it is laid out 180 below the
  // list's top and drawn at 220, inside the visible 400.
  answerOf(automation, R"({"command": "scroll", "identifier": "cards", "dy": 300})");
  const Node* card = host.findIdentifier("card.12");
  ASSERT_NE(card, nullptr);
  Json frame = answerOf(automation, R"({"command": "find", "identifier": "card.12"})")["frame"];
  EXPECT_EQ(frame["y"].get<double>(), card->frame().minY() + 40) << "laid out at " << card->frame().minY();
  EXPECT_EQ(frame["height"].get<double>(), 40);

  // A tap at the middle of the reported frame, and one by identifier, both reach that card.
  const double x = frame["x"].get<double>() + frame["width"].get<double>() / 2;
  // The drawn middle lies 240 below the list's top. The layout frame would give 200, where card 11
  // is drawn, so a wrong frame shows up as a wrong number in the tapped list.
  const double y = frame["y"].get<double>() + frame["height"].get<double>() / 2;
  answerOf(automation, R"({"command": "tap", "x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) + "}");
  answerOf(automation, R"({"command": "tap", "identifier": "card.12"})");
  EXPECT_EQ(tapped, (std::vector<int>{12, 12}));
}

}  // namespace render_automation_tests
}  // namespace platform::ui
