/*
 * Lists the saved cards from the profile view model and lets one be ticked and then stored.
 * Appearing starts fetchCards, and the list is built from arrCards. A tap on a row changes just
 * the local selectedCard; saveSelectedCard later copies that choice to the view model and to
 * StoredValues.
 */
#include "basket/cards/SelectPaymentMethodSheetView.h"

#include "basket/cards/CreditCarRowView.h"
#include "network/StoredValues.h"
#include "ui/Buttons.h"
#include "ui/HeaderView.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

void SelectPaymentMethodSheetView::saveSelectedCard() const {
  const CardModel chosen = selectedCard.get();
  // Nothing ticked stores nothing: an empty card never becomes the chosen card.
  if (chosen.id == 0) return;
  // The view model and the stored value are set together so that both name the same card.
  profileVM->selectedCard = chosen;
  StoredValues::setSelectedCard(chosen);
}

AnyView SelectPaymentMethodSheetView::body() const {
  // The button's action runs after body() has returned, so it captures a copy of the view and not
  // a pointer to it.
  const SelectPaymentMethodSheetView self = *this;
  auto model = profileVM.object();
  const auto presentation = presentationMode.get();
  auto ticked = selectedCard;
  std::vector<AnyView> list;
  // With no cards the title and the "Select" button are left out as well, and the list holds
  // nothing but the spacer.
  if (!model->arrCards.get().empty()) {
    list.push_back(AnyView(TextX{.text = "Credit/Debit Cards",
                                 .textColor = theme::textColor(),
                                 .alignment = TextAlignment::Leading,
                                 .font = theme::regular(16)})
                       .frame(FrameOptions{.maxWidth = kInfinity, .alignment = alignment::leading}));
    // Rows are matched to the tick by id: after a tap on card 12 the row with id 12 is selected
    // and one with id 15 is not. Before the first tap the ticked id is that of an empty card.
    for (const auto& card : model->arrCards.get())
      list.push_back(AnyView(CreditCarRowView{.cardDetails = card,
                                              .isSelection = card.id == ticked.get().id,
                                              .onTapped = [ticked, card] { ticked.set(card); }})
                         .padding(2)
                         .id(card.id));
    list.push_back(AnyView(ButtonTextX{.text = "Select",
                                       .textColor = colors::white,
                                       .font = theme::semiBold(16),
                                       .action = [self] { self.saveSelectedCard(); }})
                       .frame(100, 45)
                       .background(theme::mainColor())
                       .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
                       .accessibilityIdentifier("selectPaymentMethod.select"));
  }
  list.push_back(Spacer());
  return VStack(
             {.alignment = Center},
             {HeaderView(HeaderTypes::rightToLeft, "Select Payment Method", [presentation] { presentation.dismiss(); }),
              ScrollView(ScrollOptions{.showsIndicators = false}, VStack({.alignment = Center}, std::move(list)))})
      .padding(Edge::Horizontal, 20)
      .background(AnyView(Color(colors::white)).ignoresSafeArea())
      .onAppear([model] { model->fetchCards(); })
      .accessibilityIdentifier("SelectPaymentMethodSheetView");
}

}  // namespace yumbora
