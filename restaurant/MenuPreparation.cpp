/*
 * Stamps the basket's quantities onto the menu's items and derives the suggestion list and the
 * "Recommended" category from the menu. Both public methods go through one walk, which reads the
 * shared basket and rebuilds each category's item list. prepareMenu hooks into that walk to
 * collect its two lists, then goes on to the offer cards and allergen cells. syncMenuWithCart only
 * refreshes quantities, so it can run after every basket change.
 */
#include "cart/CartManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "restaurant/ExploreMenuViewModel.h"

namespace yumbora {

namespace {

constexpr const char* kRecommendedCategoryName = "Recommended";

// How many of the item the basket holds, over all its lines (variants and add-ons not compared).
std::int64_t basketQuantityOf(const RestaurantMenuModel& item) {
  // Lines of 2 and 1 for the same item give 3; an item the basket no longer holds gives 0, which
  // clears its old mark.
  std::int64_t sum = 0;
  for (const auto& line : CartManager::shared().arrCartItem)
    if (line && line->itemId == item.id) sum += line->itemQuauntity;
  return sum;
}

// Marks every item of the list's non-empty categories; `beforeCategory` and `afterItem` see the walk.
void markCategories(const ExploreMenuViewModel::Categories& categories,
                    const std::function<void(CategoryModels&)>& beforeCategory,
                    const std::function<void(const std::shared_ptr<RestaurantMenuModel>&)>& afterItem) {
  auto count = categories.size();
  for (std::size_t index = 0; index < count; ++index) {
    const auto& category = categories[index];
    if (!category || category->arrMenu.empty()) continue;
    if (beforeCategory) beforeCategory(*category);
    // Null entries are carried over, so the rebuilt list keeps its length and order. The hooks
    // must not change arrMenu, which is being iterated here.
    std::vector<std::shared_ptr<RestaurantMenuModel>> marked;
    marked.reserve(category->arrMenu.size());
    for (const auto& item : category->arrMenu) {
      if (item) {
        item->quantity = basketQuantityOf(*item);
        // Runs after the quantity is set, so a hook sees the current basket count.
        if (afterItem) afterItem(item);
      }
      marked.push_back(item);
    }
    category->arrMenu = std::move(marked);
  }
}

// Encoding and decoding yields a separate object, so the recommended flag does not reach the item
// in its own category. A failure is logged and gives null, and the caller then leaves the item
// out.
std::shared_ptr<RestaurantMenuModel> recommendedCopyOf(const RestaurantMenuModel& item) {
  try {
    auto copy = decodeRecord<std::shared_ptr<RestaurantMenuModel>>(encodeRecord(item));
    copy->isRecommended = true;
    return copy;
  } catch (const std::exception& error) {
    platform::foundation::logLine(error.what());
    return nullptr;
  }
}

}  // namespace

void ExploreMenuViewModel::syncMenuWithCart() {
  markCategories(arrCategories.get(), nullptr, nullptr);
  markCategories(arrSearchCategories.get(), nullptr, nullptr);
}

void ExploreMenuViewModel::prepareMenu() {
  arrSuggest = {};
  std::vector<std::shared_ptr<RestaurantMenuModel>> recommended;
  std::vector<std::shared_ptr<RestaurantMenuModel>> suggested;
  markCategories(
      arrCategories.get(),
      [&suggested](CategoryModels& category) {
        for (const auto& item : category.arrMenu)
          if (item && item->isSuggest == 1) suggested.push_back(item);
      },
      [&recommended](const std::shared_ptr<RestaurantMenuModel>& item) {
        if (platform::foundation::text::lowercased(item->featured) != "yes") return;
        if (auto copy = recommendedCopyOf(*item)) recommended.push_back(std::move(copy));
      });
  arrSuggest = std::move(suggested);
  markCategories(arrSearchCategories.get(), nullptr, nullptr);
  if (!recommended.empty()) {
    // One category object goes into both lists, so a quantity marked through either shows in the
    // other.
    auto category = std::make_shared<CategoryModels>(kRecommendedCategoryName, 0, std::move(recommended));
    arrCategories.modify([&category](Categories& list) { list.insert(list.begin(), category); });
    arrSearchCategories.modify([&category](Categories& list) { list.insert(list.begin(), category); });
  }
  buildOfferCards();
  buildAllergenCells();
}

}  // namespace yumbora
