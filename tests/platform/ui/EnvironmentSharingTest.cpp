#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"

namespace platform::ui {
namespace environment_sharing_test {

struct Basket : ObservableObject {};

Color named(Color color, std::string name) {
  color.name = std::move(name);
  return color;
}

// Rows that each set their font and colour: those that set the same share one set of values, and each still
// reads what it set.
TEST(EnvironmentSharing, RowsThatSetTheSameValuesShareThem) {
  struct Row {
    const char* text;
    Font font;
    Color color;
    bool disabled;
  };
  const Font body = Font::system(15), title = Font::system(20, FontWeight::Bold);
  const std::vector<Row> rows = {
      {"first", body, colors::black, false},
      {"second", body, colors::black, false},
      {"titled", title, colors::black, false},
      {"red", body, colors::red, false},
      {"named black", body, named(colors::black, "ink"), false},
      {"disabled", body, colors::black, true},
      {"third", body, colors::black, false},
  };
  std::vector<AnyView> views;
  for (const auto& row : rows)
    views.push_back(AnyView(Text(row.text)).font(row.font).foregroundColor(row.color).disabled(row.disabled));
  TestHost host({300, 600});
  host.show(VStack(views));
  auto valuesOf = [&](const char* text) {
    Node* node = host.findText(text);
    EXPECT_NE(node, nullptr) << text;
    return node ? node->sharedEnvironment() : nullptr;
  };
  const auto first = valuesOf("first");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(valuesOf("second"), first);
  EXPECT_EQ(valuesOf("third"), first);
  for (const char* other : {"titled", "red", "named black", "disabled"}) EXPECT_NE(valuesOf(other), first) << other;
  for (const auto& row : rows) {
    const auto values = valuesOf(row.text);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->font, row.font) << row.text;
    EXPECT_EQ(values->foregroundColor, row.color) << row.text;
    EXPECT_EQ(values->foregroundColor->name, row.color.name) << row.text;
    EXPECT_EQ(values->isEnabled, !row.disabled) << row.text;
  }
}

// A disabled container disables what is below it, whatever the rows below say.
TEST(EnvironmentSharing, DisablingStaysInheritedThroughSharedValues) {
  TestHost host({300, 300});
  host.show(VStack({AnyView(Text("inner")).disabled(false), AnyView(Text("plain"))}).disabled(true));
  EXPECT_FALSE(host.findText("inner")->environment().isEnabled);
  EXPECT_FALSE(host.findText("plain")->environment().isEnabled);
}

// The objects and values of the environment are shared by copies until one sets its own: a sibling never sees
// an object set beside it, and what is below sees what is set above.
TEST(EnvironmentSharing, ObjectsSetInOneBranchStayInIt) {
  auto basket = std::make_shared<Basket>();
  TestHost host({300, 300});
  host.show(VStack({AnyView(Text("with")).environmentObject(basket), AnyView(Text("without")).font(Font::system(12))}));
  EXPECT_EQ(host.findText("with")->environment().object<Basket>(), basket);
  EXPECT_EQ(host.findText("without")->environment().object<Basket>(), nullptr);

  EnvironmentValues values;
  values.custom["key"] = 1;
  EnvironmentValues copy = values;
  copy.custom["key"] = 2;
  copy.custom["other"] = 3;
  EXPECT_EQ(std::any_cast<int>(values.custom.find("key")->second), 1);
  EXPECT_EQ(values.custom.count("other"), 0u);
  EXPECT_EQ(std::any_cast<int>(copy.custom.find("key")->second), 2);
  copy.custom.eraseIf([](const auto& item) { return item.first == "key"; });
  EXPECT_EQ(copy.custom.count("key"), 0u);
  EXPECT_EQ(values.custom.count("key"), 1u);
}

}  // namespace environment_sharing_test
}  // namespace platform::ui
