#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/Coordinator.h"
#include "platform/ui/UI.h"

namespace yumbora {

// "Reservation Sent": the request reached the restaurant, which has still to confirm it. "Home" takes the
// diner off the page the request was made from, once.
struct ConfirmedReservationView : platform::ui::View<ConfirmedReservationView> {
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::State<std::string> resetaurantName;
  platform::ui::State<std::int64_t> personSelection;
  platform::ui::State<bool> isLinkToExploreMenu;
  platform::ui::State<bool> isLinkHomeView;
  platform::ui::State<bool> isEnable{false};
  std::function<void()> onPress;

  ConfirmedReservationView(std::string resetaurantName, std::int64_t personSelection, bool isLinkToExploreMenu = false,
                           bool isLinkHomeView = false, std::function<void()> onPress = {})
      : resetaurantName(std::move(resetaurantName)),
        personSelection(personSelection),
        isLinkToExploreMenu(isLinkToExploreMenu),
        isLinkHomeView(isLinkHomeView),
        onPress(std::move(onPress)) {}

  // The sentence, with the name and the party size (their first occurrences) in the semibold font.
  static platform::ui::AttributedText message(const std::string& name, std::int64_t people);

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
