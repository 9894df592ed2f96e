/*
 * Searches inside one menu and lets the diner order straight from the results. Typing changes
 * searchText, which makes body() run filterMenu() again and rebuild the rows. The view works on
 * the menu's own screen model, so a change made here reaches the same basket and the menu beneath.
 * Rows report back by calling road() or by setting the view's State fields, and the add-ons sheet
 * and description cover attached at the end of body() open from those fields.
 */
#include "restaurant/SearchMenuItemView.h"

#include "cart/CartManager.h"
#include "platform/foundation/Text.h"
#include "restaurant/AddonsSheetView.h"
#include "restaurant/MenuAlertCover.h"
#include "restaurant/MenuDock.h"
#include "restaurant/MenuSearch.h"
#include "restaurant/SubMenuItemView.h"
#include "ui/HeaderView.h"
#include "ui/NotFoundView.h"
#include "ui/SearchViews.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {}  // namespace

AnyView SearchMenuItemView::body() const {
  auto model = screen.object();
  auto menu = model->menu();
  const auto& restaurant = menu->restanrantData.get();
  auto text = searchText.binding();
  // The text is emptied before the cover goes away, so an old search is not left in the field.
  auto close = [dismiss = dismiss.get(), text] {
    text.set("");
    dismiss();
  };
  auto sheet = sheetItem.binding();
  auto moreText = isMoreDescriptionText.binding();
  auto more = isMoreDescription.binding();

  bool takesOrders = platform::foundation::text::lowercased(restaurant.online) == "yes";
  // The search has its own category list in the model, apart from the arrCategories that the menu
  // draws.
  auto sections = filterMenu(menu->arrSearchCategories.get(), searchText.get());
  AnyView results;
  // No sections can mean that nothing matched or that there was nothing to search; both show the
  // same notice.
  if (sections.empty()) {
    results = AnyView(NotFoundView({"ic_notAvailablerestaurant"}, "Oops! nothing found", theme::medium(18),
                                   "Try another search or explore our featured options."))
                  .padding(Top, 50)
                  .accessibilityIdentifier("search.empty");
  } else {
    std::vector<AnyView> blocks;
    for (const auto& section : sections) {
      std::vector<AnyView> rows{
          AnyView(TextX{.text = section.categoryName, .textColor = theme::textColor(), .font = theme::medium(20)})
              .padding(Top, 8)};
      for (const auto& item : section.items)
        rows.push_back(SubMenuItemView{.item = item,
                                       .showsImage = false,
                                       .takesOrders = takesOrders,
                                       .identifierPrefix = "searchItem",
                                       .onAdd =
                                           [model, item, sheet] {
                                             // Follows the same rule as the menu's rows, but
                                             // sheetItem belongs to this view. The sheet therefore
                                             // opens over the search and not on the menu hidden
                                             // behind it.
                                             if (model->road().add(item) == MenuBasketRoad::RowResult::openSheet)
                                               sheet.set(item);
                                           },
                                       .onRemove = [model, item] { model->road().remove(*item); },
                                       .onMore =
                                           [item, moreText, more] {
                                             // The item goes in before the flag, so the cover does
                                             // not open with the text of the item shown before.
                                             moreText.set(item);
                                             more.set(true);
                                           }});
      // A plain stack builds all the matches at once, unlike the lazy stacks of the full menu.
      blocks.push_back(AnyView(VStack({.alignment = Leading, .spacing = 16}, rows)).id(section.id));
    }
    results = AnyView(VStack(blocks)).accessibilityIdentifier("search.results");
  }

  AnyView field =
      AnyView(SearchViews(text, "Search food in " + restaurant.restaurantName, theme::regular(14), nullptr, false, [] {
      })).accessibilityIdentifier("search.field");
  // The header and the field stand outside the scroll view, so they stay in place while the
  // results move. The view ignores the safe area further down, and the 55 points at the top keep
  // the header below the status bar.
  AnyView page =
      VStack({.spacing = 16},
             {AnyView(HeaderView(HeaderTypes::normal, "Search", close)).accessibilityIdentifier("search.header"), field,
              ScrollView({.showsIndicators = false}, AnyView(results).padding(Bottom, 50))})
          .padding(Horizontal, 10)
          .padding(Top, 55)
          .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top});

  AnyView bar = EmptyView();
  // The bar needs a basket that belongs to this restaurant; items from another one do not bring it
  // up. The white background comes after the padding, so it fills 50 + 30 = 80 points, down to the
  // foot of the screen. The tap just calls openBasket, and the owner of the callback has to close
  // the search.
  if (!CartManager::shared().isCartEmptyForRestaurant(model->restaurantId()))
    bar = AnyView(Button(menuBasketBarLabel(model->road().itemCount(), model->road().totalText()), openBasket))
              .frame({.maxWidth = kInfinity})
              .frame(std::nullopt, 50)
              .padding(Bottom, 30)
              .background(colors::white)
              .accessibilityIdentifier("search.basket");

  AnyView view = ZStack({.alignment = alignment::bottom}, {page, bar})
                     .background(colors::white)
                     .ignoresSafeArea()
                     .navigationBarBackButtonHidden(true)
                     .accessibilityIdentifier("SearchMenuItemView");
  // The sheet takes the full height here, where the menu uses nine tenths. A finished choice is
  // reported to the shared road(), so the count in the bar and in the rows comes from the same
  // basket.
  view = view.sheet(
      sheetItem.binding(),
      [model, menu](const std::shared_ptr<RestaurantMenuModel>& item) {
        return AnyView(AddonsSheetView(menu->restanrantData.get(), item,
                                       [model](const RestaurantMenuModel&) { model->road().addonAdded(); }));
      },
      SheetOptions{.detents = {Detent::large()}, .cornerRadius = 24});
  // Read during body() so that a newly chosen item rebuilds the closures below with its name and
  // description. They check for null and fall back to empty text.
  auto described = isMoreDescriptionText.get();
  return attachCustomAlertCover(view, more, [more, described] {
    return customAlertCover(
        more, "Okay", [] {},
        [described] {
          return AnyView(TextX{.text = described ? described->menuName : "",
                               .textColor = theme::mainColor(),
                               .font = theme::medium(18)});
        },
        [described] {
          return AnyView(TextX{.text = described ? described->description : "",
                               .textColor = theme::textColor(),
                               .font = theme::medium(16)});
        });
  });
}

}  // namespace yumbora
