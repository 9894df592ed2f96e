/*
 * Registers a builder for each card screen under its name, so the directory can make the view from
 * the name alone.
 */
#include "basket/cards/CardScreens.h"

#include "app/ScreenDirectory.h"
#include "basket/cards/AddNewCardBottomSheetView.h"
#include "basket/cards/AddPaymentView.h"
#include "basket/cards/CardSelectionBottomSheetView.h"
#include "basket/cards/EditCardView.h"
#include "basket/cards/SelectPaymentMethodSheetView.h"
#include "network/StoredValues.h"

namespace yumbora {

using platform::ui::AnyView;

void addCardScreens(ScreenDirectory& directory) {
  directory.add("AddPaymentView", [](const Page&) { return AnyView(AddPaymentView{}); });
  directory.add("AddNewCardBottomSheetView", [](const Page&) { return AnyView(AddNewCardBottomSheetView{}); });
  // With an empty report, a card confirmed here still reaches the sheet's view model but no opener
  // is told.
  directory.add("CardSelectionBottomSheetView",
                [](const Page&) { return makeCardSelectionSheetView({}, CardModel{}); });
  // The stored card is read when the builder runs, not at registration, so a later choice is
  // picked up.
  directory.add("EditCardView",
                [](const Page&) { return AnyView(EditCardView(StoredValues::selectedCard().value_or(CardModel{}))); });
  directory.add("SelectPaymentMethodSheetView", [](const Page&) { return AnyView(SelectPaymentMethodSheetView{}); });
}

}  // namespace yumbora
