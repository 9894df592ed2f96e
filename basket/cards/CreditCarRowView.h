#pragma once

#include <functional>

#include "models/AccountRecords.h"
#include "platform/ui/UI.h"

namespace yumbora {

// One saved card as a button row: brand picture and "•••• 4242"; marked (tick box, "Set as Default", the
// accent border) when `isSelection` or when it is the card stored as the default ("selected_card").
struct CreditCarRowView {
  CardModel cardDetails;
  bool isSelection = false;
  std::function<void()> onTapped;
  platform::ui::AnyView body() const;
};

}  // namespace yumbora
