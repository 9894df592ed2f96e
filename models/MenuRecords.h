#pragma once

// Menu items with their variants and add-on groups, menu categories and the
// offer rows of the menu screen. Items, variants, groups, options and
// categories are reference records, held by std::shared_ptr.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "models/Record.h"
#include "platform/foundation/Uuid.h"

namespace yumbora {

// One option of an add-on group.
struct SubAddOnModel {
  std::int64_t id = 0;
  std::string name;
  double price = 0.0;
  std::int64_t isSelected = 0;  // local

  bool operator==(const SubAddOnModel& other) const { return id == other.id; }
};

// One add-on group with the least and most options to pick.
struct AddOnModel {
  std::int64_t minCount = 0;
  std::string name;
  std::int64_t maxCount = 0;
  std::int64_t id = 0;
  std::vector<std::shared_ptr<SubAddOnModel>> arrSubAdons;
  std::vector<std::shared_ptr<SubAddOnModel>> arrSelectedSubAdons;  // local
  std::int64_t isSelected = 0;                                      // local

  bool operator==(const AddOnModel& other) const { return id == other.id; }
};

// One variant of a menu item.
struct VaraintModel {
  std::int64_t id = 0;
  std::string name;
  double price = 0.0;
  std::vector<std::shared_ptr<AddOnModel>> arrMainAddOns;

  bool operator==(const VaraintModel& other) const { return id == other.id; }
};

// One menu item, with the selection state other screens keep on it.
struct RestaurantMenuModel {
  std::int64_t restId = 0;
  std::int64_t id = 0;
  std::int64_t menuId = 0;
  std::string menuName;
  std::string deleteStatus;
  std::string featured;
  std::string menuImage;
  std::string description;
  std::string type;
  std::string addOns;
  std::int64_t isSuggest = 0;
  std::vector<std::shared_ptr<VaraintModel>> arrSubMenu;
  std::vector<std::shared_ptr<VaraintModel>> arrDineInSubMenu;
  std::vector<std::shared_ptr<VaraintModel>> arrVariant;
  std::vector<std::shared_ptr<AddOnModel>> arrMainAddOns;
  std::int64_t quantity = 0;
  std::vector<std::shared_ptr<SubAddOnModel>> arrSelectedSubAddons;  // local
  std::shared_ptr<VaraintModel> selectedVaraint;                     // local; null for none
  double totalPrice = 0.0;
  double itemPrice = 0.0;   // local
  double addonPrice = 0.0;  // local
  std::string formatedAddon;
  std::string createdDate;
  std::string updated;
  std::string priceOption;
  std::string imageURL;
  double productPercentage = 0.0;
  std::int64_t gluten_free = 0;
  std::int64_t fish = 0;
  std::int64_t eggs = 0;
  std::int64_t halal = 0;
  std::int64_t koshar = 0;
  std::int64_t contains_nuts = 0;
  std::int64_t milk = 0;
  std::int64_t mustard = 0;
  std::int64_t vegan = 0;
  std::int64_t vegetarian = 0;
  std::int64_t crustaceans = 0;
  std::int64_t molluscs = 0;
  std::int64_t sulphur_dioxide = 0;
  std::int64_t sulphites = 0;
  std::int64_t categoryId = 0;
  bool isRecommended = false;     // local
  bool isQuantityChanged = true;  // local

  // "£" and the first variant's price with two decimals ("£0.00" without).
  std::string variantPriceText() const;
  // The same with productPercentage taken off.
  std::string discountedVariantPriceText() const;

  bool operator==(const RestaurantMenuModel& other) const { return id == other.id; }
};

// One category of a menu. arrOriginalMenu keeps the full list (the same item
// instances) while arrMenu may be narrowed; it is never coded.
struct CategoryModels {
  std::string categoryName;
  std::int64_t id = 0;
  std::vector<std::shared_ptr<RestaurantMenuModel>> arrMenu;
  std::vector<std::shared_ptr<RestaurantMenuModel>> arrOriginalMenu;

  CategoryModels() = default;
  CategoryModels(std::string categoryName, std::int64_t id, std::vector<std::shared_ptr<RestaurantMenuModel>> menu);

  bool operator==(const CategoryModels& other) const { return id == other.id; }
};

// One offer row of the menu screen; never coded. Each row built is a new
// identity.
struct OfferCellData {
  platform::foundation::Uuid id = platform::foundation::Uuid::random();
  std::string title;
  std::string description;
  bool isRecommendOffer = false;

  OfferCellData(std::string title, std::string description, bool isRecommendOffer)
      : title(std::move(title)), description(std::move(description)), isRecommendOffer(isRecommendOffer) {}
};

YUMBORA_DECLARE_RECORD(SubAddOnModel);
YUMBORA_DECLARE_RECORD(AddOnModel);
YUMBORA_DECLARE_RECORD(VaraintModel);
YUMBORA_DECLARE_RECORD(RestaurantMenuModel);
YUMBORA_DECLARE_RECORD(CategoryModels);

}  // namespace yumbora

template <>
struct std::hash<yumbora::AddOnModel> {
  std::size_t operator()(const yumbora::AddOnModel& group) const noexcept {
    return std::hash<std::int64_t>{}(group.id);
  }
};

template <>
struct std::hash<yumbora::CategoryModels> {
  std::size_t operator()(const yumbora::CategoryModels& category) const noexcept {
    return std::hash<std::int64_t>{}(category.id);
  }
};
