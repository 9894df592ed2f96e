/*
 * Drives the search field through the test host: focus, typing, the search key, the clear button,
 * the text colour and the height. A small screen owns the text and repeats it in a second label,
 * so a test can see what the field wrote through its binding. Searches are counted through a
 * pointer to a variable of the test.
 */
#include "ui/SearchViews.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/UiTestSupport.h"

namespace yumbora {
namespace search_views_test {

using namespace platform::ui;
using testing_support::Window;

// The fields are the inputs a test may replace; a null counter means that searches are not
// counted.
struct Screen {
  State<std::string> text{""};
  std::string placeholder = "Search for Restaurants, Cuisines";
  int* searches = nullptr;
  AnyView body() const {
    // Copied so that the closure holds the pointer itself and not the Screen, which was passed to
    // the window as a temporary. The counter must outlive the window.
    int* counter = searches;
    return VStack({SearchViews(text.binding(), placeholder, Font::custom("Gilroy-Regular", 14), {}, false,
                               [counter] {
                                 if (counter) ++*counter;
                               }),
                   Text("mirror: " + text.get())});
  }
};

TEST(SearchViews, TypingSearchKeyAndClear) {
  int searches = 0;
  Window w;
  w.show(Screen{.searches = &searches});
  EXPECT_EQ(w.host.dump().find("multiply.circle.fill"), std::string::npos);
  // The tap gives the field the focus, which typing and the search key need; it also brings up the
  // border and the clear button.
  ASSERT_TRUE(w.host.tap(w.host.findType("TextField")));
  EXPECT_NE(w.host.dump().find("stroke=MainColor"), std::string::npos);
  EXPECT_NE(w.host.dump().find("multiply.circle.fill"), std::string::npos) << "shown even while empty";
  w.host.type("pizza");
  EXPECT_NE(w.host.findText("mirror: pizza"), nullptr);
  w.host.submit();
  EXPECT_EQ(searches, 1);
  EXPECT_NE(w.host.findText("mirror: pizza"), nullptr) << "the search key leaves the text";
  // Relies on the clear button being the first Button in the tree, and front() needs at least one
  // match.
  const Node* clear = w.host.findAll([](const Node& n) { return n.typeName() == "Button"; }).front();
  w.host.tap(clear);
  EXPECT_NE(w.host.findText("mirror: "), nullptr);
  EXPECT_EQ(searches, 1) << "clearing is no search";
  w.host.submit();
  EXPECT_EQ(searches, 2) << "the search key also reports an empty text";
}

TEST(SearchViews, TextColourFollowsThePlaceholder) {
  // A non-empty placeholder goes with TextColor, an empty one with dartTextnew.
  for (const auto& [placeholder, colour] :
       {std::pair<std::string, std::string>{"Search for Orders", "TextColor"}, {"", "dartTextnew"}}) {
    Window w;
    w.show(Screen{.placeholder = placeholder});
    const Node* field = w.host.findType("TextField");
    EXPECT_EQ(field->environment().foregroundColor->name, colour) << placeholder;
    EXPECT_EQ(field->view().as<TextFieldView>()->placeholder(), placeholder);
  }
}

TEST(SearchViews, PillIsFiftyHigh) {
  Window w;
  w.show(Screen{});
  EXPECT_EQ(w.host.findType("Rectangle")->frame().height(), 50);
}

}  // namespace search_views_test
}  // namespace yumbora
