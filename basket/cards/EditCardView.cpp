/*
 * Lets the diner change a saved card. The form is filled from the card when the view appears, and
 * a save has to pass three gates: no save already running, some changed text, and no empty field.
 * The manager's replaceCard() then answers in onCardSaved(), which closes the view on success.
 * `cardDetails` drives the card picture and the comparison, while `openedCard` is what the manager
 * is given to replace.
 */
#include "basket/cards/EditCardView.h"

#include "basket/cards/CardFormFields.h"
#include "basket/cards/CardFormRules.h"
#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

AnyView editCardFace(const CardModel& card) {
  // Id 0 is treated as no card and shows sample text, where the first four dots and three more
  // groups make sixteen. Any other card shows four dots and the tail of its number.
  const bool given = card.id != 0;
  auto white = [](std::string text, const char* face, double size) {
    return AnyView(TextX{.text = std::move(text), .textColor = colors::white, .font = Font::custom(face, size)});
  };
  return ZStack(
             {Image(card.brandLayerImageName())
                  .resizable()
                  .frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity}),
              VStack(
                  {.alignment = Leading},
                  {HStack({.alignment = Center}, {white("Credit", "Gilroy-Medium", 16), Spacer(),
                                                  Image(card.brandIconName(true)).resizable().frame(50, 50)}),
                   Spacer(), white(given ? card.customerName : "Customer Name", "Gilroy-Medium", 13),
                   HStack(
                       {.alignment = Center},
                       {HStack(
                            {.spacing = 5},
                            {white("\u2022\u2022\u2022\u2022", given ? "Gilroy-SemiBold" : "Gilroy-Medium",
                                   given ? 20 : 18),
                             white(given
                                       ? cardNumberTail(card.cardNumber)
                                       : " \u2022\u2022\u2022\u2022 \u2022\u2022\u2022\u2022 \u2022\u2022\u2022\u2022",
                                   "Gilroy-Medium", 18)}),
                        Spacer(),
                        white(given ? expiryText(card.expMonth, card.expYear) : "MM/YY", "Gilroy-Medium", 18)})})
                  .padding()})
      .accessibilityIdentifier("editCard.face");
}

// Runs whenever the view appears and overwrites what the fields hold at that moment.
void EditCardView::fillFromCard() const {
  const CardModel card = cardDetails.get();
  cardholderName.set(card.customerName);
  cardNumber.set(card.cardNumber);
  cardExp.set(expiryText(card.expMonth, card.expYear));
  // The stored card's CVC is not known here: the diner types it again, so no placeholder can be sent.
  cardCvv.set("");
}

// Emptying `cardDetails` as well resets the picture and the values that saveCard() compares with.
// `openedCard` is untouched, so a save after this still passes it to the manager.
void EditCardView::clearCardForm() const {
  cardholderName.set("");
  cardNumber.set("");
  cardExp.set("");
  cardCvv.set("");
  cardDetails.set(CardModel{});
}

void EditCardView::saveCard() const {
  if (isSaving.get()) return;
  // The number field holds the stored number as its rule tidied it; unchanged, it reads the same.
  auto manager = viewModel.object();
  const CardModel card = cardDetails.get();
  // The expiry is compared as text: a stored 3 and 2027 read "3/2027", so "03/2027" counts as a
  // change. After clearCardForm() the empty expiry cannot match, since expiryText() always holds a
  // "/", and the field check below answers instead. The CVV and the default box take no part in
  // the comparison.
  if (cardholderName.get() == card.customerName && cardNumber.get() == cardNumberRule(card.cardNumber) &&
      cardExp.get() == expiryText(card.expMonth, card.expYear)) {
    manager->errorMessage = std::string("Please update you card.");
    manager->showError = true;
    return;
  }
  if (!validateCardFields(cardholderName.get(), cardNumber.get(), cardExp.get(), cardCvv.get(), *manager)) return;
  const EditCardView self = *this;
  // Set only after both checks have passed, so a refused save leaves the button usable. It also
  // has to come before the call, or an immediate answer would clear it first and leave the button
  // locked.
  isSaving.set(true);
  manager->replaceCard(openedCard.get(), cardNumber.get(), cardCvv.get(), cardExp.get(), cardholderName.get(),
                       isDefualtCard.get(), [self](std::optional<CardModel> saved) { self.onCardSaved(saved); });
}

void EditCardView::onCardSaved(const std::optional<CardModel>& card) const {
  // Cleared on both outcomes, so a failed save can be tried again; the form then stays open with
  // its texts.
  isSaving.set(false);
  if (card) presentMode.get().dismiss();
}

AnyView EditCardView::body() const {
  const EditCardView self = *this;
  auto manager = viewModel.object();
  const auto presentation = presentMode.get();
  AnyView column = VStack(
      {.alignment = Center, .spacing = 16},
      {HStack({.alignment = Center},
              {Spacer(),
               AnyView(TextX{.text = "Edit Card Details", .textColor = theme::textColor(), .font = theme::semiBold(20)})
                   .fixedSize()
                   .padding(Edge::Leading, 25),
               Spacer(),
               AnyView(RoundedButton{.imageName = {"ic_close"},
                                     .backgroundColor = theme::backgroundColor(),
                                     .size = 42,
                                     .buttonPressed = [presentation] { presentation.dismiss(); }})
                   .accessibilityIdentifier("editCard.close")}),
       editCardFace(cardDetails.get())
           .frame(FrameOptions{.width = kDeviceWidth - 50, .height = 200})
           .padding(Edge::Bottom, kStandardPadding),
       cardFormHeadingRow(AnyView(TextX{.text = "Clear", .textColor = theme::mainColor(), .font = theme::semiBold(16)})
                              .onTapGesture([self] { self.clearCardForm(); })
                              .accessibilityIdentifier("card.clear")),
       cardFormFields(
           CardFormBindings{cardholderName.binding(), cardNumber.binding(), cardExp.binding(), cardCvv.binding()}),
       cardDefaultMethodRow(isDefualtCard.binding()), cardDefaultMethodFootnote(), Spacer(),
       cardSaveButton([self] { self.saveCard(); }, true).disabled(isSaving.get())});
  // The alert is bound to the manager, so it shows both the message set in saveCard() for an
  // unchanged card and the missing-field one from validateCardFields().
  return withCardFormAlert(column.padding(10), manager)
      .background(AnyView(Color(colors::white)).ignoresSafeArea())
      .onAppear([self] { self.fillFromCard(); })
      .accessibilityIdentifier("EditCardView");
}

}  // namespace yumbora
