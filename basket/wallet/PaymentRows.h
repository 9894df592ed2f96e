#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/State.h"

namespace yumbora {

// One way to pay: an icon, a title and a green tick while chosen. Ticked when its caller selects it or,
// otherwise, when the stored payment mode is the row's key (its title unless `storedModeKey` names another).
struct PaymentRowView : platform::ui::View<PaymentRowView> {
  platform::ui::State<std::string> title;
  platform::ui::State<std::string> imageIcon;
  bool isSelection = false;
  std::function<void()> ontapped{};
  std::optional<std::string> storedModeKey{};

  platform::ui::AnyView body() const;
  bool isTicked() const;
};

}  // namespace yumbora
