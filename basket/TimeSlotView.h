#pragma once

#include <optional>
#include <string>

#include "cart/CartManager.h"
#include "platform/ui/UI.h"

namespace yumbora {

// A slot is drawn as chosen when its id is the chosen slot's, or, with none chosen, when its id is 0.
bool isChosenTimeSlot(const TimeListModel& slot, const std::optional<TimeListModel>& chosen);

// The slots the engine built for the basket's restaurant and order type; a tap makes one the basket's time and
// closes the sheet. The list is read from the engine whenever the sheet is drawn.
struct TimeSlotView : platform::ui::View<TimeSlotView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  bool isDelivery = true;
  CartManager* engine = &CartManager::shared();

  explicit TimeSlotView(bool isDelivery, CartManager& engine = CartManager::shared())
      : isDelivery(isDelivery), engine(&engine) {}

  platform::ui::AnyView body() const;
  void select(const TimeListModel& slot) const;
};

}  // namespace yumbora
