/*
 * Checks two multi-line inputs, CustomTextView and TextArea: when their border shows, how tall
 * they are, how placeholders behave and where taps land. Small screens own the text as State and
 * pass a binding to the input, while a test window taps, types and then settles before looking at
 * the result. Several tests turn on the difference between text, which lives in the screen, and
 * marks kept by the input's own view, which are lost when that view is removed.
 */
#include "ui/MultilineInputs.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/UiTestSupport.h"

namespace yumbora {
namespace multiline_inputs_test {

using namespace platform::ui;
using testing_support::Window;

// Searches the dump of the whole tree, so the answer is about one input only while the screen
// holds nothing else with that stroke.
bool borderShown(const Window& w) { return w.host.dump().find("stroke=MainColor") != std::string::npos; }

struct NoteScreen {
  State<std::string> note{""};
  std::string placeholder = "Add your note...";
  AnyView body() const {
    // The identifier is put on the whole input, so frameOf("box") measures the outer box and not
    // the text field inside it.
    return VStack({CustomTextView(note.binding(), false, placeholder).accessibilityIdentifier("box"),
                   Button("clear", [n = note] { n = ""; })});
  }
};

// The border has two causes: text that is there from the start, and a first edit. The second
// window tells them apart, since after "clear" the text is empty again and the border can only
// come from the edit.
TEST(CustomTextView, BorderFollowsTextAndFirstChange) {
  Window w;
  w.show(NoteScreen{.note = State<std::string>("already here")});
  EXPECT_TRUE(borderShown(w)) << "text present from the start";
  EXPECT_EQ(w.frameOf("box").height(), 150);

  Window typed;
  typed.show(NoteScreen{});
  EXPECT_FALSE(borderShown(typed));
  typed.host.tap(typed.host.findType("TextField"));
  typed.host.type("x");
  typed.host.settle();
  EXPECT_TRUE(borderShown(typed));
  typed.host.tapText("clear");
  typed.host.settle();
  EXPECT_TRUE(borderShown(typed)) << "stays once edited";
}

// The box keeps its height of 150 however much text it holds. The second half shows two screens in
// the same window: the view keeps its identity, so the placeholder taken at the first showing
// stays and "second" is ignored.
TEST(CustomTextView, TwelveLinesKeepTheBoxAt150AndPlaceholderIsViewState) {
  std::string lines;
  for (int i = 0; i < 12; ++i) lines += "line " + std::to_string(i) + "\n";
  Window w;
  w.show(NoteScreen{.note = State<std::string>(lines)});
  EXPECT_EQ(w.frameOf("box").height(), 150);
  Window p;
  p.show(NoteScreen{.placeholder = "first"});
  p.show(NoteScreen{.placeholder = "second"});
  EXPECT_EQ(p.host.findType("TextField")->view().as<TextFieldView>()->placeholder(), "first");
}

TEST(CustomTextView, EmptyPlaceholderUsesTheSecondaryColour) {
  Window w;
  w.show(NoteScreen{.placeholder = ""});
  EXPECT_EQ(*w.host.findType("TextField")->environment().foregroundColor, colors::secondary);
}

// An empty box shows its whole placeholder, however many lines it wraps to, from its first line; typing then
// shows the text in its place.
TEST(CustomTextView, ALongPlaceholderShowsEveryLineFromItsFirst) {
  const std::string placeholder =
      "Please share any issues or questions you may have with your order, the restaurant, the delivery or the app...";
  Window w;
  w.show(NoteScreen{.placeholder = placeholder});
  const Node* field = w.host.findType("TextField");
  ASSERT_NE(field, nullptr);
  const draw::Text* drawn = nullptr;
  // Looks at what is actually drawn and not at the view's properties, as a placeholder can be set
  // correctly and still be cut off or scrolled.
  for (const auto& command : w.host.displayList().commands)
    if (const auto* text = std::get_if<draw::Text>(&command); text && text->layout->plainText() == placeholder)
      drawn = text;
  ASSERT_NE(drawn, nullptr);
  ASSERT_GT(drawn->layout->lineCount(), 1) << "the placeholder wraps in the box";
  EXPECT_GE(field->frame().height() + 1, drawn->layout->size().height) << "the field holds every line";
  EXPECT_GE(drawn->origin.y, field->frame().minY() - 0.5) << "drawn from the first line, not scrolled to the last";

  // Measured before typing, because from then on the field draws the typed text instead.
  const double placeholderHeight = drawn->layout->size().height;
  w.host.tap(field);
  w.host.type("ok");
  EXPECT_LT(w.host.findType("TextField")->frame().height(), placeholderHeight)
      << "the typed line alone sets the height";
}

// The flag takes the input out of the tree and puts it back, while the notes live in the screen
// and outlast it. That separates what the text remembers from what the view remembers.
struct BookingScreen {
  State<std::string> notes{""};
  State<bool> shown{true};
  std::optional<std::string> placeholder = "Any special requests or notes for the restaurant...";
  AnyView body() const {
    return VStack({If(shown.get(), TextArea(notes.binding(), placeholder, false).padding(2)),
                   Button("toggle", [s = shown] { s = !s.get(); })});
  }
};

TEST(CustomTextView, ATapAnywhereInTheBoxTypesIntoIt) {
  struct Case {
    const char* name;
    double fromTop;  // where in the 150-point box the tap lands
  };
  for (const auto& c : {Case{"on the placeholder", 20}, Case{"below it, in the empty part", 130}}) {
    SCOPED_TRACE(c.name);
    // Held outside the screen so that the test can read it. The screen gets a copy that shares the
    // same value.
    State<std::string> note{""};
    Window w;
    w.show(NoteScreen{.note = note});
    const Rect box = w.frameOf("box");
    // Taps a point and not a node, so the host has to find out by itself what lies there. At 130
    // of 150 points that is empty space well below a single line of text.
    ASSERT_TRUE(w.host.tap(Point{box.midX(), box.minY() + c.fromTop}));
    w.host.settle();
    ASSERT_TRUE(w.host.type("Cold chips"));
    w.host.settle();
    EXPECT_EQ(note.get(), "Cold chips");
  }
}

// Follows the placeholder and border from an empty box through focus and typing. The placeholder
// is a separate text laid over the editor, so it has to leave the tree once there is something
// typed.
TEST(TextArea, PlaceholderTapAndReappearance) {
  Window w;
  w.show(BookingScreen{});
  const Node* hint = w.host.findText("Any special requests or notes for the restaurant...");
  ASSERT_NE(hint, nullptr);
  const Node* editor = w.host.findType("TextEditor");
  ASSERT_NE(editor, nullptr);
  EXPECT_NEAR(hint->frame().minX() - editor->frame().minX(), 10 - 5, 1e-9) << "10 in from the box, the editor 5";
  EXPECT_FALSE(borderShown(w));
  w.host.tap(editor);
  EXPECT_TRUE(borderShown(w));
  w.host.type("a");
  w.host.settle();
  EXPECT_EQ(w.host.findText("Any special requests or notes for the restaurant..."), nullptr);
  // The two taps remove the input and bring it back. Its focus is gone by then, but the "a" is
  // still in the notes, and that alone keeps the border.
  w.host.tapText("toggle");
  w.host.tapText("toggle");
  EXPECT_TRUE(borderShown(w)) << "text is not empty";
}

// The counterpart of the test above: nothing was typed, so the border came from focus alone and
// must be gone when the input returns.
TEST(TextArea, ComingBackClearsTheEditingMark) {
  Window w;
  w.show(BookingScreen{.placeholder = std::nullopt});
  EXPECT_EQ(w.host.findAllType("Text").size(), 1u) << "only the toggle's title";
  w.host.tap(w.host.findType("TextEditor"));
  EXPECT_TRUE(borderShown(w));
  w.host.tapText("toggle");
  w.host.tapText("toggle");
  EXPECT_FALSE(borderShown(w));
  const Node* box = w.host.findType("TextEditor");
  // The editor's parent is measured, since the minimum height belongs to the box around the
  // editor.
  EXPECT_GE(box->parent()->frame().height(), 150);
}

}  // namespace multiline_inputs_test
}  // namespace yumbora
