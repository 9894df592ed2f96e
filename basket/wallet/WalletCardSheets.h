#pragma once

#include "models/AccountRecords.h"
#include "platform/ui/core/AnyView.h"

namespace yumbora {

// The card sheets the wallet opens, each with a new saved-card manager of its own: the card-entry sheet for a new
// card, and the card-edit sheet for `card`.
platform::ui::AnyView walletAddCardSheet();
platform::ui::AnyView walletEditCardSheet(const CardModel& card);

}  // namespace yumbora
