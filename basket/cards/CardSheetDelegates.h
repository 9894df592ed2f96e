#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "models/AccountRecords.h"

namespace yumbora {

// Told of the card saved in the add-card sheet, just before that sheet closes itself.
class AddCardViewDelegate {
public:
  virtual ~AddCardViewDelegate() = default;
  virtual void didAddCard(const std::optional<CardModel>& card) = 0;
};

// Told of the card confirmed (or newly added) in the card-selection sheet, just before it closes itself.
class CardSelectionBottomSheetViewDelegate {
public:
  virtual ~CardSelectionBottomSheetViewDelegate() = default;
  virtual void didSelectCard(const std::optional<CardModel>& card) = 0;
};

using CardReport = std::function<void(const std::optional<CardModel>&)>;

// Delegates made of a function, for openers that are view values.
std::shared_ptr<AddCardViewDelegate> addCardDelegate(CardReport report);
std::shared_ptr<CardSelectionBottomSheetViewDelegate> cardSelectionDelegate(CardReport report);

}  // namespace yumbora
