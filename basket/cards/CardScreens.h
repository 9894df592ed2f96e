#pragma once

namespace yumbora {

class ScreenDirectory;

// The card screens and sheets by name, for the screens that present them: "AddPaymentView",
// "AddNewCardBottomSheetView", "CardSelectionBottomSheetView", "EditCardView" (the card stored as the chosen
// card, or an empty one) and "SelectPaymentMethodSheetView".
void addCardScreens(ScreenDirectory& directory);

}  // namespace yumbora
