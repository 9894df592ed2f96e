/*
 * Maps the menu JSON onto a tree of shared records: categories hold items, items hold variants and
 * add-on groups, variants hold groups of their own, and groups hold options. A category's last row
 * reads no key but copies the list of items just decoded, so that one list can be narrowed and
 * restored from the other. The three-argument constructor sets up the same pair of lists. The two
 * price texts at the end read only an item's first variant.
 */
#include "models/MenuRecords.h"

#include <cstdio>

#include "models/FieldTable.h"
#include "models/MoneyText.h"

namespace yumbora {

using namespace fields;

// isSelected has no row, so the choice of an option stays out of the JSON and starts at 0.
YUMBORA_DEFINE_RECORD(SubAddOnModel, integer("id", &SubAddOnModel::id, 1),
                      float64("subaddons_price", &SubAddOnModel::price, 2),
                      text("subaddons_name", &SubAddOnModel::name, 3))

YUMBORA_DEFINE_RECORD(AddOnModel, integer("mainaddons_count", &AddOnModel::maxCount, 1),
                      integer("mainaddons_mini_count", &AddOnModel::minCount, 2),
                      text("mainaddons_name", &AddOnModel::name, 3), integer("id", &AddOnModel::id, 4),
                      list("sub_addons", &AddOnModel::arrSubAdons, Nested::Required, 5))

YUMBORA_DEFINE_RECORD(VaraintModel, integer("id", &VaraintModel::id, 1), text("sub_name", &VaraintModel::name, 2),
                      float64("orginal_price", &VaraintModel::price, 3),
                      list("main_addons", &VaraintModel::arrMainAddOns, Nested::Pass, 4))

// A broken list never fails the item: it becomes empty on its own.
YUMBORA_DEFINE_RECORD(
    RestaurantMenuModel, integer("gluten_free", &RestaurantMenuModel::gluten_free, 1),
    integer("fish", &RestaurantMenuModel::fish, 2), integer("eggs", &RestaurantMenuModel::eggs, 3),
    integer("halal", &RestaurantMenuModel::halal, 4), integer("koshar", &RestaurantMenuModel::koshar, 5),
    integer("contains_nuts", &RestaurantMenuModel::contains_nuts, 6), integer("milk", &RestaurantMenuModel::milk, 7),
    integer("mustard", &RestaurantMenuModel::mustard, 8), integer("vegan", &RestaurantMenuModel::vegan, 9),
    integer("vegetarian", &RestaurantMenuModel::vegetarian, 10),
    integer("sulphites", &RestaurantMenuModel::sulphites, 11),
    integer("sulphur_dioxide", &RestaurantMenuModel::sulphur_dioxide, 12),
    integer("molluscs", &RestaurantMenuModel::molluscs, 13),
    integer("crustaceans", &RestaurantMenuModel::crustaceans, 14), integer("id", &RestaurantMenuModel::id, 15),
    text("featured", &RestaurantMenuModel::featured, 16), text("updated", &RestaurantMenuModel::updated, 17),
    integer("quantity", &RestaurantMenuModel::quantity, 18),
    integer("category_id", &RestaurantMenuModel::categoryId, 19),
    text("price_option", &RestaurantMenuModel::priceOption, 20), integer("menu_id", &RestaurantMenuModel::menuId, 21),
    integer("restaurant_id", &RestaurantMenuModel::restId, 22), text("menu_name", &RestaurantMenuModel::menuName, 23),
    text("menu_image", &RestaurantMenuModel::menuImage, 24), text("image_url", &RestaurantMenuModel::imageURL, 25),
    text("delete_status", &RestaurantMenuModel::deleteStatus, 26),
    text("menu_description", &RestaurantMenuModel::description, 27),
    integer("is_suggest", &RestaurantMenuModel::isSuggest, 28), text("menu_type", &RestaurantMenuModel::type, 29),
    list("menu_details", &RestaurantMenuModel::arrSubMenu, Nested::Drop, 30),
    list("dinein_menu_details", &RestaurantMenuModel::arrDineInSubMenu, Nested::Drop, 31),
    list("variants", &RestaurantMenuModel::arrVariant, Nested::Drop, 32),
    text("menu_addon", &RestaurantMenuModel::addOns, 33),
    list("MainAddon", &RestaurantMenuModel::arrMainAddOns, Nested::Drop, 34),
    text("created", &RestaurantMenuModel::createdDate, 35),
    text("subaddons_name", &RestaurantMenuModel::formatedAddon, 36),
    float64("total_price", &RestaurantMenuModel::totalPrice, 37),
    float64("product_percentage", &RestaurantMenuModel::productPercentage, 38))

namespace {

// After decoding, the full list is the list just read.
Row<CategoryModels> originalMenuFromMenu() {
  // This row ignores the JSON and works through its two hooks, which derive one member of the
  // category from another.
  auto row = custom<CategoryModels>("", 0);
  // Reads arrMenu, so it must run after the "menu" row has filled that list. Copying the vector
  // copies the pointers, not the items: dropping an entry from arrMenu leaves arrOriginalMenu
  // whole, but a quantity changed on an item shows in both lists.
  row->onDecode = [](JsonView, CategoryModels& category) { category.arrOriginalMenu = category.arrMenu; };
  // Gives a sampled category the same pair of matching lists as a decoded one.
  row->onFill = [](CategoryModels& category, Sampler&) { category.arrOriginalMenu = category.arrMenu; };
  return row;
}

}  // namespace

// Keep originalMenuFromMenu() behind the "menu" row, whose result it copies.
YUMBORA_DEFINE_RECORD(CategoryModels, text("category_name", &CategoryModels::categoryName, 1),
                      integer("id", &CategoryModels::id, 2), list("menu", &CategoryModels::arrMenu, Nested::Pass, 3),
                      originalMenuFromMenu())

CategoryModels::CategoryModels(std::string categoryName, std::int64_t id,
                               std::vector<std::shared_ptr<RestaurantMenuModel>> menu)
    : categoryName(std::move(categoryName)), id(id), arrMenu(menu), arrOriginalMenu(std::move(menu)) {}

// Later variants play no part: with prices 8.5 and 11 the text is "£8.50".
std::string RestaurantMenuModel::variantPriceText() const {
  // The order of the tests matters: front() may not be called on an empty vector, and the pointer
  // it gives may itself be null.
  double price = arrVariant.empty() || !arrVariant.front() ? 0.0 : arrVariant.front()->price;
  return moneyText(price);
}

// Works from the undiscounted price, not from the text of variantPriceText, so rounding happens
// once, in moneyText.
std::string RestaurantMenuModel::discountedVariantPriceText() const {
  double price = arrVariant.empty() || !arrVariant.front() ? 0.0 : arrVariant.front()->price;
  // Dividing by -100 turns the percentage into a deduction: a price of 8 with productPercentage 25
  // gives 8 + 200 / -100 = 6, so "£6.00". A percentage of 0 leaves the price unchanged.
  return moneyText(price + (price * productPercentage) / -100.0);
}

}  // namespace yumbora
