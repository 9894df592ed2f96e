#include "restaurant/SearchMenuItemView.h"

#include "restaurant/AddonsSheetView.h"
#include "restaurant/MenuItemRowView.h"
#include "restaurant/MenuSearch.h"
#include "ui/NotFoundView.h"
#include "ui/TextX.h"

namespace yumbora {

using namespace platform::ui;

namespace {

Font searchFont(const char* weight, double size) { return Font::custom(std::string("Gilroy-") + weight, size); }

}  // namespace

AnyView SearchMenuItemView::body() const {
  auto model = screen.object();
  auto menu = model->menu();
  const auto& restaurant = menu->restanrantData.get();
  auto text = searchText.binding();
  auto close = [dismiss = dismiss.get(), text] {
    text.set("");
    dismiss();
  };
  auto sheet = sheetItem.binding();

  AnyView header =
      HStack({.spacing = 10},
             {AnyView(Button(AnyView(Image("ic_back")).frame(24, 24), close)).accessibilityIdentifier("search.back"),
              AnyView(HStack({.spacing = 8}, {AnyView(Image("ic_searchicon")).frame(18, 18),
                                              AnyView(TextField("Search food in " + restaurant.restaurantName, text))
                                                  .accessibilityIdentifier("search.field")}))
                  .padding(10)
                  .background(namedColor("BGColor"))
                  .clipShape(Capsule())});

  bool takesOrders = platform::foundation::text::lowercased(restaurant.online) == "yes";
  auto sections = filterMenu(menu->arrSearchCategories.get(), searchText.get());
  AnyView results;
  if (sections.empty()) {
    results = AnyView(NotFoundView({"ic_notAvailablerestaurant"}, "Oops! nothing found", searchFont("Medium", 18),
                                   "Try another search or explore our featured options."))
                  .padding(Top, 50)
                  .accessibilityIdentifier("search.empty");
  } else {
    std::vector<AnyView> blocks;
    for (const auto& section : sections) {
      std::vector<AnyView> rows{
          TextX{.text = section.categoryName, .textColor = namedColor("TextColor"), .font = searchFont("Bold", 18)}};
      for (const auto& item : section.items)
        rows.push_back(MenuItemRowView{.item = item,
                                       .showsImage = false,
                                       .takesOrders = takesOrders,
                                       .identifierPrefix = "searchItem",
                                       .onAdd =
                                           [model, item, sheet] {
                                             if (model->road().add(item) == MenuBasketRoad::RowResult::openSheet)
                                               sheet.set(item);
                                           },
                                       .onRemove = [model, item] { model->road().remove(*item); }});
      blocks.push_back(VStack({.alignment = Leading, .spacing = 10}, rows));
    }
    results = VStack({.alignment = Leading, .spacing = 20}, blocks);
  }

  AnyView page = VStack({.alignment = Leading, .spacing = 12},
                        {header, ScrollView({.showsIndicators = false}, AnyView(results).padding(Bottom, 50))})
                     .padding(Horizontal, 10)
                     .padding(Top, 55)
                     .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top})
                     .background(colors::white)
                     .ignoresSafeArea(Top)
                     .accessibilityIdentifier("SearchMenuItemView");
  return page.sheet(
      sheetItem.binding(),
      [model, menu](const std::shared_ptr<RestaurantMenuModel>& item) {
        return AnyView(AddonsSheetView(menu->restanrantData.get(), item,
                                       [model](const RestaurantMenuModel&) { model->road().addonAdded(); }));
      },
      SheetOptions{.detents = {Detent::large()}, .cornerRadius = 24});
}

}  // namespace yumbora
