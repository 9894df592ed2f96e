/*
 * Checks TextFieldXWithButton in a headless window: its label and prompt, what a second show
 * changes, and how taps on the button and the padding affect focus. The tests show a Screen, act
 * on it through the host and read the resulting nodes back.
 */
#include "ui/TextFieldXWithButton.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/UiTestSupport.h"

namespace yumbora {
namespace text_field_x_with_button_test {

using namespace platform::ui;
using testing_support::Window;

struct Screen {
  State<std::string> email{"ann@example.com"};
  std::string placeholder = "email";
  std::string title = "Email";
  // Not owned: the counter must outlive the window whose button writes to it. Null means that taps
  // are not counted.
  int* taps = nullptr;
  AnyView body() const {
    int* counter = taps;
    return TextFieldXWithButton(placeholder, email.binding(), title, "Verify", namedColor("MainColor"),
                                KeyboardType::EmailAddress, true, [counter] {
                                  if (counter) ++*counter;
                                });
  }
};

// Both lookups are dereferenced or cast unchecked, so a Screen must be on show first.
const TextFieldView* field(const Window& w) { return w.host.findType("TextField")->view().as<TextFieldView>(); }

TEST(TextFieldXWithButton, LabelPlaceholderAndFont) {
  struct Case {
    std::string title, placeholder, prompt;
    bool label;
  };
  for (const auto& c : {Case{"Email", "email", "Enter email", true}, Case{"", "email", "Enter email", false},
                        Case{"Email", "", "", true}}) {
    Window w;
    w.show(Screen{.placeholder = c.placeholder, .title = c.title});
    EXPECT_EQ(field(w)->placeholder(), c.prompt);
    EXPECT_EQ(!c.title.empty() && w.host.findText(c.title) != nullptr, c.label);
    // The font is the same in the three cases, so here an empty placeholder does not change it,
    // unlike in TextFieldX.
    EXPECT_EQ(w.host.findType("TextField")->environment().font->displayName(), "Gilroy-Medium 16");
  }
}

// The second show passes "phone", yet the prompt still reads "Enter email": the field keeps the
// placeholder it first appeared with, and later values do not replace it.
TEST(TextFieldXWithButton, PlaceholderIsViewState) {
  Window w;
  w.show(Screen{.placeholder = "email"});
  w.show(Screen{.placeholder = "phone"});
  EXPECT_EQ(field(w)->placeholder(), "Enter email");
}

TEST(TextFieldXWithButton, ButtonKeepsFocusAndPaddingIsNoFocusTarget) {
  // Declared before the window, so it is destroyed after the button callback that points to it.
  int taps = 0;
  Window w;
  w.show(Screen{.taps = &taps});
  w.host.tap(w.host.findType("TextField"));
  ASSERT_NE(w.host.focusedField(), nullptr);
  EXPECT_NE(w.host.dump().find("stroke=MainColor"), std::string::npos);
  w.host.tapText("Verify");
  EXPECT_EQ(taps, 1);
  EXPECT_NE(w.host.focusedField(), nullptr) << "the control does not move the focus";

  // A second window starts without focus, so the null check below cannot be upset by the field
  // focused above.
  Window other;
  other.show(Screen{});
  const Rect row = other.host.findType("HStack")->frame();
  // Eight points left of the row lies outside the HStack that holds the field, and a tap there
  // must focus nothing.
  other.host.tap(Point{row.minX() - 8, row.midY()});
  EXPECT_EQ(other.host.focusedField(), nullptr);
}

}  // namespace text_field_x_with_button_test
}  // namespace yumbora
