#pragma once

#include <string>

#include "account/ProfileViewModels.h"
#include "discovery/HomeViewModel.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The signed-in diner's table bookings: "Active" and "Completed", page by page, each as a reservation row,
// with a skeleton while the first page loads and a sentence when a list is empty.
struct ReservationRestaurantView : platform::ui::View<ReservationRestaurantView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::State<bool> apiCall{false};
  platform::ui::State<std::string> selectedSegment{"Active"};
  platform::ui::StateObject<ProfileViewModels> profileVM;
  platform::ui::StateObject<HomeViewModel> homeVM;

  platform::ui::AnyView body() const;
};

// The loading skeleton: three placeholder cards, the longer ones for active bookings.
struct TableReservationShimmerView : platform::ui::View<TableReservationShimmerView> {
  bool isNotCompleted = true;
  explicit TableReservationShimmerView(bool isNotCompleted) : isNotCompleted(isNotCompleted) {}
  platform::ui::AnyView body() const;
};

}  // namespace yumbora
