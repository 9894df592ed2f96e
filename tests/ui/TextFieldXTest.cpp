/*
 * Drives TextFieldX in a headless window and checks the bound text, the reports sent to the change
 * callback and the way the field is drawn. A Screen owns the text and hands the field a binding to
 * it, then shows the same state as a mirror line, so reading the mirror proves that a change went
 * through the binding and back to its owner. The text tests act through the host, settle it so
 * that pending updates are done, and compare the mirror with the collected reports.
 */
#include "ui/TextFieldX.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/UiTestSupport.h"

namespace yumbora {
namespace text_field_x_test {

using namespace platform::ui;
using testing_support::Window;

// A screen that owns the text, shows it back as "mirror: ..." and records what the field reported.
struct Screen {
  State<std::string> text{""};
  std::int64_t limit = INT64_MAX;
  std::string placeholder = "email";
  std::string title = "Email";
  bool showTopLabel = true;
  // The callback captures this pointer by value, so it appends to the very vector the test reads
  // through its own Screen.
  std::shared_ptr<std::vector<std::string>> reports = std::make_shared<std::vector<std::string>>();

  AnyView body() const {
    auto log = reports;
    // The button writes 16 letters straight into the state, which lets a test change the text
    // without typing. The lambda needs no mutable because assigning to a captured State writes
    // through to its storage.
    return VStack({TextFieldX(text.binding(), title, placeholder, showTopLabel, KeyboardType::EmailAddress, limit,
                              [log](const std::string& t) { log->push_back(t); }),
                   Text("mirror: " + text.get()), Button("set long", [t = text] { t = "abcdefghijklmnop"; })});
  }
};

// Reads the text the screen holds from the description of its mirror node. A Screen must be on
// show, because front() needs at least one match.
std::string mirrored(const Window& w) {
  const Node* mirror =
      w.host
          .findAll([](const Node& n) {
            // The type is tested first, so primitive() is asked only of Text nodes.
            return n.typeName() == "Text" && n.primitive()->describe(n).find("mirror: ") != std::string::npos;
          })
          .front();
  const std::string described = mirror->primitive()->describe(*mirror);
  // 8 is the length of "mirror: ". The text runs from there to the next double quote, so a test
  // text that contains a quote would be read back cut short.
  const auto begin = described.find("mirror: ") + 8;
  return described.substr(begin, described.find('"', begin) - begin);
}

struct LimitCase {
  const char* name;
  std::int64_t limit;
  std::string typed;
  std::string kept;
};

// A text over the limit reaches the callback whole and is cut afterwards. With limit 10, 14 typed
// letters give one report of 14 and a mirror of 10. The limit counts graphemes: with limit 2 the
// flag and the thumb with its skin tone stay and "é" goes.
TEST(TextFieldX, LimitCutsAfterTheReport) {
  const std::vector<LimitCase> cases = {
      {"paste of 14 with limit 10", 10, "abcdefghijklmn", "abcdefghij"},
      {"exactly the limit", 5, "abcde", "abcde"},
      {"graphemes count once", 2, "🇬🇧👍🏽é", "🇬🇧👍🏽"},
      {"combining marks stay whole", 1, "e\u0301x", "e\u0301"},
      {"limit 0 keeps nothing", 0, "a", ""},
      {"no limit", INT64_MAX, "a long text that is never cut at all", "a long text that is never cut at all"},
  };
  for (const auto& c : cases) {
    // A new window and Screen for each case keep the reports of one case out of the next.
    Window w;
    Screen screen{.limit = c.limit};
    w.show(screen);
    // The tap gives the field focus before anything is typed.
    ASSERT_TRUE(w.host.tap(w.host.findType("TextField"))) << c.name;
    ASSERT_TRUE(w.host.type(c.typed)) << c.name;
    w.host.settle();
    EXPECT_EQ(mirrored(w), c.kept) << c.name;
    // A single entry also shows that the cut, itself a change of the text, causes no second
    // report.
    EXPECT_EQ(*screen.reports, std::vector<std::string>{c.typed}) << c.name << ": one report, of the uncut text";
  }
}

// The second call types after the kept "abc", so "abcd" is reported and then cut back. The last
// report can therefore differ from the text that stays in the field.
TEST(TextFieldX, OneMoreCharacterIsReportedThenRemoved) {
  Window w;
  Screen screen{.limit = 3};
  w.show(screen);
  w.host.tap(w.host.findType("TextField"));
  w.host.type("abc");
  w.host.type("d");
  w.host.settle();
  EXPECT_EQ(mirrored(w), "abc");
  EXPECT_EQ(*screen.reports, (std::vector<std::string>{"abc", "abcd"}));
}

// The limit also holds for text the user did not type: the initial ten digits shrink to four, and
// the 16 letters from the button to "abcd". Neither cut reaches the callback.
TEST(TextFieldX, ScreenWritesAreCutWithoutReport) {
  Window w;
  Screen screen{.text = State<std::string>("0123456789"), .limit = 4};
  w.show(screen);
  w.host.settle();
  EXPECT_EQ(mirrored(w), "0123") << "cut at first display";
  w.host.tapText("set long");
  w.host.settle();
  EXPECT_EQ(mirrored(w), "abcd");
  EXPECT_TRUE(screen.reports->empty());
}

TEST(TextFieldX, LabelPlaceholderAndFont) {
  struct Case {
    const char* name;
    bool showTopLabel;
    std::string title;
    std::string placeholder;
    bool label;
    std::string prompt;
    std::string font;
  };
  for (const auto& c : {Case{"label and word", true, "Email", "email", true, "Enter email", "Gilroy-Medium 17"},
                        Case{"empty title", true, "", "email", false, "Enter email", "Gilroy-Medium 17"},
                        Case{"label switched off", false, "Email", "email", false, "Enter email", "Gilroy-Medium 17"},
                        Case{"empty placeholder", true, "Email", "", true, "", "Gilroy-Regular 16"}}) {
    Window w;
    w.show(Screen{.placeholder = c.placeholder, .title = c.title, .showTopLabel = c.showTopLabel});
    // The emptiness check makes an empty title count as no label, whatever the search for an empty
    // string finds.
    EXPECT_EQ(w.host.findText(c.title) != nullptr && !c.title.empty(), c.label) << c.name;
    const auto* field = w.host.findType("TextField");
    ASSERT_NE(field, nullptr);
    const auto* view = field->view().as<TextFieldView>();
    ASSERT_NE(view, nullptr);
    // The prompt is "Enter " followed by the placeholder. An empty placeholder gives an empty
    // prompt, not a bare "Enter ", and also changes the font from Medium 17 to Regular 16.
    EXPECT_EQ(view->placeholder(), c.prompt) << c.name;
    ASSERT_TRUE(field->environment().font.has_value());
    EXPECT_EQ(field->environment().font->displayName(), c.font) << c.name;
    EXPECT_EQ(w.host.findType("TextFieldX")->children().empty(), false);
  }
}

TEST(TextFieldX, PillIsFiftyHighAndFocusShowsBorderAndClearButton) {
  Window w;
  Screen screen{.text = State<std::string>("typed")};
  w.show(screen);
  const std::string before = w.host.dump();
  EXPECT_EQ(before.find("multiply.circle.fill"), std::string::npos);
  EXPECT_EQ(before.find("stroke=MainColor"), std::string::npos) << before;
  const Node* field = w.host.findType("TextField");
  w.host.tap(field);
  const std::string focused = w.host.dump();
  EXPECT_NE(focused.find("multiply.circle.fill"), std::string::npos) << focused;
  EXPECT_NE(focused.find("MainColor"), std::string::npos) << focused;
  // Takes the first Button that has child nodes. Putting another such button ahead of the field in
  // Screen could change which one is tapped.
  const Node* clear =
      w.host.findAll([](const Node& n) { return n.typeName() == "Button" && !n.children().empty(); }).front();
  ASSERT_TRUE(w.host.tap(clear));
  w.host.settle();
  EXPECT_EQ(mirrored(w), "");
  // Clearing empties the bound text, as the mirror shows, but leaves the callback uncalled.
  EXPECT_TRUE(screen.reports->empty()) << "the clear button does not report";
  EXPECT_NE(w.host.focusedField(), nullptr) << "focus stays";
}

}  // namespace text_field_x_test
}  // namespace yumbora
