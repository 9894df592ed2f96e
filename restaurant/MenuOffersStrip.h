#pragma once

#include <functional>
#include <vector>

#include "models/MenuRecords.h"
#include "models/RestaurantRecords.h"
#include "platform/ui/UI.h"

namespace yumbora {

// "Offers" over a pager of the offer cards, each on the restaurant's first promotion picture under a scrim; a tap
// on a card runs `tapped` with its position. Nothing at all without cards.
platform::ui::AnyView menuOffersStrip(const std::vector<OfferCellData>& offers, const RestaurantDetailModel& restaurant,
                                      platform::ui::Binding<int> page, std::function<void(std::size_t)> tapped);

// The offer card at `position` opens the rewards page when it is the recommend-a-friend card.
bool menuOfferOpensRewards(const std::vector<OfferCellData>& offers, std::size_t position);

}  // namespace yumbora
