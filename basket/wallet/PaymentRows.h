#pragma once

#include <functional>
#include <optional>
#include <string>

#include "models/AccountRecords.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/State.h"

namespace yumbora {

// One saved card in a list of cards: the check mark and "Set as Default" while highlighted, the brand picture
// and the masked number. Highlighted when its caller selects it or, otherwise, when it is the stored default card.
struct CreditCarRowView : platform::ui::View<CreditCarRowView> {
  platform::ui::State<CardModel> cardDetails;
  bool isSelection = false;
  std::function<void()> onTapped{};

  platform::ui::AnyView body() const;
  bool isHighlighted() const;
};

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
