#pragma once

#include <optional>
#include <string>

#include "app/Coordinator.h"
#include "discovery/HomeViewModel.h"
#include "models/AddressRecords.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/state/StateObject.h"

namespace yumbora {

// The segment a horizontal drag of `translation` points ends on (1 Cuisines, 2 Near You); 50 points or less
// changes nothing.
int exploreSegmentAfterSwipe(int index, double translation);
// Where explore looks: the current location's address, else the delivery address, else nowhere.
std::optional<AddressModel> exploreAddress();

// The explore tab: a "Cuisines" page with a searchable grid of the cuisines near the diner, and a "Near You"
// page with the restaurants on a map over their cards.
struct ExploreView : platform::ui::View<ExploreView> {
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::StateObject<HomeViewModel> mainViewModel{[] { return HomeViewModel::make(); }};
  platform::ui::State<std::string> searchText{std::string()};
  platform::ui::State<std::optional<AddressModel>> address{};
  platform::ui::State<bool> addressMissing{false};
  platform::ui::State<std::optional<RestaurantDetailModel>> selectionMapRestaurant{};
  platform::ui::State<double> mapZooming{0.1};
  platform::ui::State<int> index{1};
  platform::ui::State<bool> isLogingView{false};

  platform::ui::AnyView body() const;
  void selectSegment(int segment) const;

private:
  platform::ui::AnyView cuisinesPage() const;
  platform::ui::AnyView nearYouPage() const;
  platform::ui::AnyView restaurantCard(const RestaurantDetailModel& restaurant) const;
};

}  // namespace yumbora
