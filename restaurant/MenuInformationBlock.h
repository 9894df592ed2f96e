#pragma once

#include <functional>
#include <string>
#include <vector>

#include "models/RestaurantRecords.h"
#include "platform/ui/UI.h"
#include "restaurant/AllergiesCellData.h"

namespace yumbora {

struct MenuInformationInput {
  RestaurantDetailModel restaurant;
  std::string openingLine;
  std::vector<AllergiesCellData> badges;
  bool isDeliverySelected = true;
  std::function<void()> openInfo;
  std::function<void()> openAllergies;
  std::function<void(bool)> chooseDelivery;
};

// "£ 10.0": the minimum order under the estimate strip, the number's shortest text.
std::string menuMinimumOrderText(double minimumOrder);
// "4.5", and "(12)" only when there are reviews.
std::string menuRatingText(double averageRating);
std::string menuReviewCountText(std::int64_t totalReviews);

// The restaurant's name with its information button, rating and address, status with the opening line and the
// allergy link, the allergen badges, the delivery and collection toggle, the estimate strip and a divider.
platform::ui::AnyView menuInformationBlock(const MenuInformationInput& input);

}  // namespace yumbora
