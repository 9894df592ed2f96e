/*
 * Checks a password field that an eye button switches between hidden and readable form. The screen
 * shows the bound text a second time as plain text, so a test can confirm that typing reaches the
 * binding even while the field hides it.
 */
#include "ui/PassWordFieldX.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/UiTestSupport.h"

namespace yumbora {
namespace pass_word_field_x_test {

using namespace platform::ui;
using testing_support::Window;

struct Screen {
  State<std::string> password{"secret"};
  std::string placeholder = "Password";
  AnyView body() const {
    return VStack({PassWordFieldX(password.binding(), false, placeholder), Text("mirror: " + password.get())});
  }
};

// The two forms are nodes of different types, so both names are tried. Gives null when the tree
// has neither.
const TextFieldView* input(const Window& w) {
  for (const char* type : {"SecureField", "TextField"}) {
    if (const Node* n = w.host.findType(type)) return n->view().as<TextFieldView>();
  }
  return nullptr;
}

TEST(PassWordFieldX, EyeSwitchesTheFormAndKeepsTheText) {
  Window w;
  w.show(Screen{});
  ASSERT_NE(input(w), nullptr);
  EXPECT_EQ(input(w)->kind(), TextFieldView::Kind::Secure);
  EXPECT_NE(input(w)->displayedText(), "secret");
  EXPECT_NE(w.host.dump().find("ic_password_show"), std::string::npos);

  // Looks the button up again at each call, because switching the form changes the tree and an
  // older node may no longer be valid. The eye is the last button in it.
  const auto eye = [&w] { return w.host.findAll([](const Node& n) { return n.typeName() == "Button"; }).back(); };
  ASSERT_TRUE(w.host.tap(eye()));
  EXPECT_EQ(input(w)->kind(), TextFieldView::Kind::Field);
  EXPECT_EQ(input(w)->displayedText(), "secret");
  EXPECT_NE(w.host.dump().find("ic_password_hide"), std::string::npos);

  // Typing in the readable form and then hiding it shows that an edit made in one form carries
  // over to the other.
  w.host.tap(w.host.findType("TextField"));
  w.host.type("!");
  ASSERT_TRUE(w.host.tap(eye()));
  EXPECT_EQ(input(w)->kind(), TextFieldView::Kind::Secure);
  EXPECT_NE(w.host.findText("mirror: secret!"), nullptr);
}

TEST(PassWordFieldX, EmptyPlaceholderAndFocusBorder) {
  Window w;
  w.show(Screen{.placeholder = ""});
  // An empty placeholder is not shown as nothing: the field falls back to "Enter ", with the space
  // at the end.
  EXPECT_EQ(input(w)->placeholder(), "Enter ");
  EXPECT_EQ(w.host.dump().find("stroke=MainColor"), std::string::npos);
  w.host.tap(w.host.findType("SecureField"));
  EXPECT_NE(w.host.focusedField(), nullptr);
  EXPECT_NE(w.host.dump().find("stroke=MainColor"), std::string::npos) << w.host.dump();
  const Node* pill = w.host.findType("Rectangle");
  ASSERT_NE(pill, nullptr);
  EXPECT_EQ(pill->frame().height(), 50);
}

}  // namespace pass_word_field_x_test
}  // namespace yumbora
