/*
 * Builds the dock of the menu screen: a divider, a scrolling strip of category tabs with a button
 * for the category list, and the basket bar below. Everything shown comes from MenuDockInput, and
 * taps go back through its callbacks and binding, so the dock keeps no state of its own. The
 * chosen category returns as currentTab, which both marks the tab and scrolls the strip to it. The
 * category list is built separately as alert buttons, for the screen to present.
 */
#include "restaurant/MenuDock.h"

#include "platform/foundation/Format.h"
#include "platform/ui/navigation/ScrollViewReader.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// The tab strip's height: a tab's name and underline with the strip's 10-point margins.
constexpr double kMenuTabsHeight = 56;

// The underline is drawn for every tab and merely made clear when the tab is not chosen, so
// choosing one does not change the tab's size. The category id set on the view is what the strip's
// scrollTo looks for, so it has to match the id used as currentTab.
AnyView menuTab(const CategoryModels& category, bool chosen, const std::function<void(std::int64_t)>& choose) {
  return AnyView(
             VStack({.spacing = 8},
                    {TextX{.text = category.categoryName, .textColor = theme::textColor(), .font = theme::semiBold(16)},
                     AnyView(Capsule()).foregroundColor(chosen ? colors::black : colors::clear).frame(std::nullopt, 4)})
                 .fixedSize()
                 .onTapGesture([choose, id = category.id] { choose(id); }))
      .id(category.id)
      .accessibilityIdentifier("menu.tab." + std::to_string(category.id));
}

// The category menu's button; the screen shows its list (menuCategoryEntries).
AnyView menuCategoryMenuButton(const MenuDockInput& input) {
  AnyView label = AnyView(Image("line.3.horizontal.decrease.circle.fill").resizable())
                      .frame(20, 20)
                      .offset(0, -6)
                      .padding(16)
                      .background(colors::white)
                      .shadow(Color(0, 0, 0, 0.1), 40, 30, 30);
  // Only sets the binding to true; the button does not build the list itself.
  return AnyView(Button(label, [shown = input.categoryMenuShown] { shown.set(true); }))
      .accessibilityIdentifier("menu.categories");
}

AnyView menuTabsRow(const MenuDockInput& input) {
  return ScrollViewReader([input](const ScrollViewProxy& strip) {
    std::vector<AnyView> tabs;
    // Null categories get no tab, and the others keep the order of the input.
    for (const auto& category : input.categories)
      if (category) tabs.push_back(menuTab(*category, category->id == input.currentTab, input.chooseTab));
    AnyView row = ScrollView({.axes = ScrollAxes::Horizontal, .showsIndicators = false},
                             AnyView(HStack({.spacing = 16}, tabs)).padding(10))
                      .frame(std::nullopt, kMenuTabsHeight)
                      .accessibilityIdentifier("menu.tabs");
    // The strip follows the chosen tab, however it was chosen.
    return HStack({row, menuCategoryMenuButton(input)})
        .onChange<std::int64_t>(input.currentTab,
                                [strip](const std::int64_t& id) { strip.scrollTo(id, unit_point::top); });
  });
}

}  // namespace

// A count below 1 gives the bare icon. A count of 3 adds a capsule reading "3", at least 16 points
// wide and growing with longer numbers. The cast makes the argument match "%lld" on platforms
// where std::int64_t is not long long.
AnyView menuCartButton(std::int64_t numberOfItem) {
  AnyView basket = AnyView(Image("ic_tabbasket").resizable().renderingMode(RenderingMode::Template))
                       .foregroundColor(colors::white)
                       .frame(20, 20)
                       .padding(7);
  if (numberOfItem < 1) return basket;
  AnyView badge = AnyView(Text(platform::foundation::format("%lld", static_cast<long long>(numberOfItem))))
                      .font(theme::semiBold(10))
                      .foregroundColor(theme::mainColor())
                      .padding(Horizontal, 4)
                      .frame({.minWidth = 16, .minHeight = 16})
                      .background(colors::white)
                      .clipShape(Capsule());
  return basket.overlay(badge, alignment::topTrailing).accessibilityIdentifier("menu.basket.count");
}

// The two spacers share the free width, which keeps the title between the count and the total, and
// fixedSize holds both texts at their natural size instead of letting them be squeezed.
AnyView menuBasketBarLabel(std::int64_t count, const std::string& total) {
  return HStack({menuCartButton(count), Spacer(),
                 AnyView(TextX{.text = "View Basket", .textColor = colors::white, .font = theme::semiBold(16)})
                     .fixedSize(),
                 Spacer(),
                 AnyView(TextX{.text = total, .textColor = colors::white, .font = theme::semiBold(16)})
                     .fixedSize()
                     .accessibilityIdentifier("menu.basket.total")})
      .padding(Horizontal, 20)
      .padding(Vertical, 8)
      .background(theme::mainColor())
      .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
      .padding(Horizontal, 30);
}

// Each button captures the id by value, so it stays valid after the category list has been
// replaced. "Cancel" comes last, has an empty action and is there even when no category is.
std::vector<AlertButton> menuCategoryEntries(const ExploreMenuViewModel::Categories& categories,
                                             const std::function<void(std::int64_t)>& choose) {
  std::vector<AlertButton> entries;
  for (const auto& category : menuCategoryMenuOrder(categories))
    entries.push_back({category->categoryName, ButtonRole::Default, [choose, id = category->id] { choose(id); }});
  entries.push_back({"Cancel", ButtonRole::Cancel, {}});
  return entries;
}

// Reverses the list and drops null entries: A, null, B becomes B, A. menuCategoryEntries relies on
// this when it reads the categories without a null check.
ExploreMenuViewModel::Categories menuCategoryMenuOrder(const ExploreMenuViewModel::Categories& categories) {
  ExploreMenuViewModel::Categories order;
  for (auto it = categories.rbegin(); it != categories.rend(); ++it)
    if (*it) order.push_back(*it);
  return order;
}

AnyView menuDock(const MenuDockInput& input) {
  // Without a basket to show, a clear view of height 0 takes the bar's place, so the stack has
  // three children either way and the tabs sit directly above the bottom padding and spacing.
  AnyView bar = input.basketShown
                    ? AnyView(Button(menuBasketBarLabel(input.itemCount, input.totalPrice), input.openBasket))
                          .frame({.maxWidth = kInfinity})
                          .frame(std::nullopt, 50)
                          .accessibilityIdentifier("menu.basket")
                    : AnyView(Color(0, 0, 0, 0)).frame(std::nullopt, 0);
  return VStack({.spacing = 10}, {Divider(), menuTabsRow(input), AnyView(bar).padding(Bottom, 10)})
      .background(colors::white)

      .accessibilityIdentifier("menu.dock");
}

}  // namespace yumbora
