/*
 * Prepares the two card sheets the wallet presents and hands each back as a type-erased view, so
 * callers need not know the concrete sheet types. The add sheet is given a preview builder that
 * draws the wallet's own card face from the values being typed.
 */
#include "basket/wallet/WalletCardSheets.h"

#include "basket/cards/AddNewCardBottomSheetView.h"
#include "basket/cards/EditCardView.h"
#include "basket/wallet/CardFaces.h"
#include "platform/ui/UI.h"

namespace yumbora {

using namespace platform::ui;

AnyView walletAddCardSheet() {
  AddNewCardBottomSheetView sheet;
  sheet.isShowdemoCard = State<bool>(true);
  // The sheet calls this builder with its current inputs. isAddcard stays true only while name,
  // number and date are all empty, so a single typed character in one of them switches the face to
  // the entered values.
  sheet.cardFacePreview = [](const CardFacePreviewInputs& inputs) {
    return AnyView(CarsolCardViewForAddCard{.name = inputs.name,
                                            .number = inputs.number,
                                            .date = inputs.date,
                                            .cardBrand = std::string(),
                                            .index = 0,
                                            .geomatry = inputs.geometry,
                                            .currentIndex = inputs.currentIndex,
                                            .isDefaultSelection = false,
                                            .isDemoCard = false,
                                            // Placeholders until the diner types, then the typed card.
                                            .isAddcard = inputs.isAddcard && inputs.name.get().empty() &&
                                                         inputs.number.get().empty() && inputs.date.get().empty()});
  };
  return AnyView(sheet);
}

AnyView walletEditCardSheet(const CardModel& card) { return AnyView(EditCardView(card)); }

}  // namespace yumbora
