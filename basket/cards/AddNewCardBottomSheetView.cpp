/*
 * Runs the sheet that adds a card or replaces an existing one. Appearing fills the form when
 * editing, typing changes the view's own state, and saving passes that state through the field
 * check to the payment manager, which answers through a callback. The callback ends the saving
 * state and, given a card, tells the delegate and closes the sheet. Check failures and progress
 * both travel through the same manager object, which the body reads to show the alert and the
 * overlay.
 */
#include "basket/cards/AddNewCardBottomSheetView.h"

#include "basket/cards/CardFormFields.h"
#include "basket/cards/CardFormRules.h"
#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

// Runs when the sheet appears. Outside edit mode it returns at once and leaves the fields as they
// are.
void AddNewCardBottomSheetView::fillForEdit() const {
  if (!isEditCardView.get()) return;
  const CardModel card = cardDetails.get();
  cardholderName.set(card.customerName);
  cardNumber.set(card.cardNumber);
  cardExp.set(expiryText(card.expMonth, card.expYear));
}

// Empties only the four typed texts. The default tick, the edit mode and cardDetails stay, so
// saving after a clear in edit mode still replaces the same card.
void AddNewCardBottomSheetView::clearCardForm() const {
  cardholderName.set("");
  cardNumber.set("");
  cardExp.set("");
  cardCvv.set("");
}

void AddNewCardBottomSheetView::saveCard() const {
  if (isSaving.get()) return;
  auto manager = viewModel.object();
  // On a missing field the manager already holds the message to show, and isSaving has not been
  // set yet, so the button stays usable.
  if (!validateCardFields(cardholderName.get(), cardNumber.get(), cardExp.get(), cardCvv.get(), *manager)) return;
  const AddNewCardBottomSheetView self = *this;
  auto saved = [self](std::optional<CardModel> card) { self.onCardSaved(card); };
  const CardModel editing = cardDetails.get();
  // Set before the manager is called: if the callback came back at once, setting it afterwards
  // would leave the button disabled for good.
  isSaving.set(true);
  // Replacing needs a card with a real id. In edit mode with an id of 0, as well as in add mode, a
  // new card is created instead.
  if (isEditCardView.get() && editing.id != 0)
    manager->replaceCard(editing, cardNumber.get(), cardCvv.get(), cardExp.get(), cardholderName.get(),
                         isDefualtCard.get(), saved);
  else
    manager->createPaymentMethod(cardNumber.get(), cardCvv.get(), cardExp.get(), cardholderName.get(),
                                 isDefualtCard.get(), saved);
}

void AddNewCardBottomSheetView::onCardSaved(const std::optional<CardModel>& card) const {
  // Released first and for both outcomes, so that after a failure, when no card arrives, the sheet
  // stays open and the diner can try again.
  isSaving.set(false);
  if (!card) return;
  // The delegate is optional, and it hears of the card before the sheet starts to close.
  if (delegate) delegate->didAddCard(card);
  presentationMode.get().dismiss();
}

AnyView AddNewCardBottomSheetView::body() const {
  const AddNewCardBottomSheetView self = *this;
  auto manager = viewModel.object();
  const auto presentation = presentationMode.get();
  std::vector<AnyView> form;
  if (isShowdemoCard.get()) {
    auto name = cardholderName.binding(), number = cardNumber.binding(), date = cardExp.binding();
    auto index = currentIndex.binding();
    const bool addCard = !isEditCardView.get();
    // Copied to a local so that the [=] closure below captures the function itself and not this,
    // as the reader may call it after body has returned.
    auto preview = cardFacePreview;
    form.push_back(
        AnyView(GeometryReader([=](const GeometryProxy& geometry) -> AnyView {
          if (!preview) return EmptyView();
          // The face takes 80% of the reader's width and 55% of that as height: a width of 375
          // gives 300 by 165, inside the fixed 170 high frame.
          return preview(CardFacePreviewInputs{name, number, date, index, geometry, addCard})
              .frame(FrameOptions{.width = geometry.size.width * 0.8, .height = geometry.size.width * 0.8 * 0.55});
        }))
            .frame(FrameOptions{.height = 170})
            .padding(Edge::Vertical, kStandardPadding));
  }
  form.push_back(cardFormHeadingRow(
      Button(AnyView(TextX{.text = "Clear", .textColor = theme::mainColor(), .font = theme::medium(16)}), [self] {
        self.clearCardForm();
      }).accessibilityIdentifier("card.clear")));
  form.push_back(cardFormFields(
      CardFormBindings{cardholderName.binding(), cardNumber.binding(), cardExp.binding(), cardCvv.binding()}));
  form.push_back(cardDefaultMethodRow(isDefualtCard.binding()).padding(Edge::Vertical, 10));
  form.push_back(cardDefaultMethodFootnote());
  form.push_back(cardSaveButton([self] { self.saveCard(); }).disabled(isSaving.get()));

  AnyView column =
      VStack({.alignment = Leading, .spacing = 24},
             {HStack({.alignment = Center},
                     {Spacer(),
                      AnyView(TextX{.text = isEditCardView.get() ? "Edit Card Details" : "Add a new card",
                                    .textColor = theme::textColor(),
                                    .font = theme::semiBold(24)})
                          .fixedSize(),
                      Spacer(),
                      AnyView(RoundedButton{.imageName = {"ic_close"},
                                            .backgroundColor = theme::backgroundColor(),
                                            .size = 42,
                                            .buttonPressed = [presentation] { presentation.dismiss(); }})
                          .accessibilityIdentifier("addCard.close")}),
              ScrollView(ScrollOptions{.showsIndicators = false},
                         VStack({.alignment = Leading, .spacing = 16}, std::move(form)).padding(Edge::Vertical, 10))
                  .frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity})});
  std::vector<AnyView> layers{column.frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity}).padding(10)};
  // Added last so that it is stacked above the form. It follows the manager's own progress flag,
  // while the save button follows isSaving.
  if (manager->inProgress.get()) layers.push_back(cardSheetProgressOverlay());
  return withCardFormAlert(ZStack(std::move(layers)), manager)
      .background(AnyView(Color(colors::white)).ignoresSafeArea())
      .onAppear([self] { self.fillForEdit(); })
      .accessibilityIdentifier("AddNewCardBottomSheetView");
}

}  // namespace yumbora
