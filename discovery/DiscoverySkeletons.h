#pragma once

#include "platform/ui/core/AnyView.h"

namespace yumbora {

// The home screen's loading skeleton: search row, titles, chips, banner and one card, all shimmering.
struct HomeShimmerView : platform::ui::View<HomeShimmerView> {
  platform::ui::AnyView body() const;
};

// Three placeholder cards of the favourites screen.
struct FavouritesShimmerView : platform::ui::View<FavouritesShimmerView> {
  platform::ui::AnyView body() const;
};

// Four rows of two cuisine tiles of the explore screen.
struct ExploreShimmerView : platform::ui::View<ExploreShimmerView> {
  platform::ui::AnyView body() const;
};

}  // namespace yumbora
