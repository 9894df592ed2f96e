/*
 * Wraps a plain function in each of the two delegate interfaces, so that a view value can listen
 * without implementing an interface itself. The returned shared pointer owns the function and
 * whatever it captured.
 */
#include "basket/cards/CardSheetDelegates.h"

namespace yumbora {

namespace {

struct AddCardReport final : AddCardViewDelegate {
  explicit AddCardReport(CardReport report) : report(std::move(report)) {}
  void didAddCard(const std::optional<CardModel>& card) override {
    // Calling an empty std::function would throw, and an opener may pass one, so an empty report
    // is skipped.
    if (report) report(card);
  }
  CardReport report;
};

struct CardSelectionReport final : CardSelectionBottomSheetViewDelegate {
  explicit CardSelectionReport(CardReport report) : report(std::move(report)) {}
  void didSelectCard(const std::optional<CardModel>& card) override {
    if (report) report(card);
  }
  CardReport report;
};

}  // namespace

std::shared_ptr<AddCardViewDelegate> addCardDelegate(CardReport report) {
  return std::make_shared<AddCardReport>(std::move(report));
}

std::shared_ptr<CardSelectionBottomSheetViewDelegate> cardSelectionDelegate(CardReport report) {
  return std::make_shared<CardSelectionReport>(std::move(report));
}

}  // namespace yumbora
