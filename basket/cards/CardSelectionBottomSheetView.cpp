/*
 * Shows the saved cards, keeps track of the ticked one and hands the result to whoever opened the
 * sheet. Tapping a row changes only the sheet's own `selectedCard`; the choice leaves the sheet
 * through confirm(), or through didAddCard() when the add-card sheet reports a saved card. Both
 * give the card to the manager, tell the delegate and then dismiss, in that order. The list comes
 * from the manager, which is asked to fetch when the sheet appears.
 */
#include "basket/cards/CardSelectionBottomSheetView.h"

#include "basket/cards/AddNewCardBottomSheetView.h"
#include "basket/cards/CardFormFields.h"
#include "basket/cards/CardFormRules.h"
#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

// Without `maxHeight` the frame's height limit stays unset and the caller's frame decides; the
// sheet below does this and fixes its button at 50.
AnyView confirmButtonLabel(double fontSize, std::optional<double> maxHeight) {
  FrameOptions frame{.maxWidth = kInfinity};
  if (maxHeight) frame.maxHeight = *maxHeight;
  return AnyView(TextX{.text = "Confirm",
                       .textColor = colors::white,
                       .alignment = TextAlignment::Leading,
                       .font = theme::semiBold(fontSize)})
      .frame(frame);
}

AnyView selectionAlert(const AnyView& content, Binding<bool> isPresented, const std::string& message,
                       std::function<void()> action) {
  return content.alert("Yumobra", std::move(isPresented), {{"OK", ButtonRole::Destructive, std::move(action)}},
                       message);
}

AnyView CardSelectionRowView::body() const {
  std::vector<AnyView> digits{AnyView(TextX{.text = "\u2022\u2022\u2022\u2022 " + cardNumberTail(card.cardNumber),
                                            .textColor = theme::textColor(),
                                            .alignment = TextAlignment::Leading,
                                            .font = theme::medium(16)}),
                              Spacer()};
  // The spacer before it pushes the tick to the trailing edge. An unticked row keeps the spacer,
  // so its text stays in the same place.
  if (isSelected)
    digits.push_back(Image("ic_rightIcon")
                         .resizable()
                         .renderingMode(RenderingMode::Template)
                         .foregroundColor(colors::green)
                         .frame(15, 10));
  return Button(AnyView(
                    HStack({.alignment = Center, .spacing = 20}, {Image(card.brandIconName(false))
                                                                      .resizable()
                                                                      .aspectRatio(std::nullopt, ContentModeOption::Fit)
                                                                      .frame(40, 40),
                                                                  HStack({.spacing = 8}, std::move(digits))})
                        .frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity})
                        .padding()
                        .background(theme::backgroundColor())
                        .clipShape(RoundedRectangle(10, CornerStyle::Continuous))),
                ontapped)
      .accessibilityIdentifier("cardSelection.card." + std::to_string(card.id));
}

void CardSelectionBottomSheetView::confirm() const {
  const CardModel chosen = selectedCard.get();
  // An id of 0 counts as no choice: the alert is raised, and the sheet stays open with nothing
  // reported.
  if (chosen.id == 0) {
    showAlert.set(true);
    return;
  }
  // The manager and the delegate get the card before the dismissal, so the opener already knows
  // the choice when the sheet goes.
  viewModel->selectedCard = chosen;
  if (delegate) delegate->didSelectCard(chosen);
  presentationMode.get().dismiss();
}

// This goes past the tick and confirm(): a newly saved card counts as chosen at once. Without a
// card nothing changes and the sheet stays open.
void CardSelectionBottomSheetView::didAddCard(const std::optional<CardModel>& card) const {
  if (!card) return;
  viewModel->selectedCard = *card;
  if (delegate) delegate->didSelectCard(card);
  presentationMode.get().dismiss();
}

AnyView CardSelectionBottomSheetView::body() const {
  // The callbacks run after this call has returned, so they hold a copy of the view instead of
  // `this`.
  const CardSelectionBottomSheetView self = *this;
  auto manager = viewModel.object();
  const auto presentation = presentationMode.get();
  auto ticked = selectedCard;
  std::vector<AnyView> rows;
  // Each tap handler captures its card by value, because the loop's reference is gone by the time
  // of the tap. The card's id also serves as the row's identity in the list.
  for (const auto& card : manager->arrCards.get())
    rows.push_back(
        AnyView(CardSelectionRowView{
                    .card = card, .isSelected = card == ticked.get(), .ontapped = [ticked, card] { ticked.set(card); }})
            .id(card.id));
  auto addCard = isAddCard;
  AnyView content = VStack(
      {.alignment = Center, .spacing = 16},
      {AnyView(HStack({.alignment = Center},
                      {Spacer(),
                       AnyView(TextX{.text = "Select Card",
                                     .textColor = theme::textColor(),
                                     .alignment = TextAlignment::Center,
                                     .font = theme::semiBold(24)})
                           .fixedSize(),
                       Spacer(),
                       AnyView(RoundedButton{.imageName = {"ic_close"},
                                             .backgroundColor = theme::backgroundColor(),
                                             .size = 42,
                                             .buttonPressed = [presentation] { presentation.dismiss(); }})
                           .accessibilityIdentifier("cardSelection.close")}))
           .padding(Edge::Top, kStandardPadding),
       AnyView(TextX{.text = "Select the card to use or add a new card.",
                     .textColor = theme::textColor(),
                     .alignment = TextAlignment::Leading,
                     .font = theme::medium(14)})
           .padding(Edge::Bottom, kStandardPadding),
       VStack(std::move(rows)),
       Button(
           AnyView(
               HStack({Image::systemName("plus").renderingMode(RenderingMode::Template).foregroundColor(colors::white),
                       AnyView(TextX{.text = "Add new card", .textColor = colors::white, .font = theme::medium(16)})}))
               .frame(150, 40)
               .background(colors::black)
               .clipShape(RoundedRectangle(8, CornerStyle::Continuous)),
           [addCard] { addCard.set(true); })
           .accessibilityIdentifier("cardSelection.addNewCard"),
       Spacer(25),
       selectionAlert(Button(confirmButtonLabel(18), [self] { self.confirm(); })
                          .frame(FrameOptions{.height = 50, .maxWidth = kInfinity})
                          .background(theme::mainColor())
                          .clipShape(Capsule())
                          .padding(Edge::Horizontal, 10)
                          .accessibilityIdentifier("cardSelection.confirm"),
                      showAlert.binding(), "Please select card.")});
  // Later layers lie on top, so the progress overlay is added after the scroll view in order to
  // cover it.
  std::vector<AnyView> layers{ScrollView(content.padding(Edge::Horizontal, 10))};
  if (manager->inProgress.get()) layers.push_back(cardSheetProgressOverlay());
  return ZStack(std::move(layers))
      .background(AnyView(Color(colors::white)).ignoresSafeArea())
      .onAppear([manager] { manager->fetchCards(); })
      .sheet(
          isAddCard.binding(),
          [self] {
            // A delegate made from a lambda lets this view value listen to the add-card sheet,
            // whose saved card comes back to didAddCard().
            AddNewCardBottomSheetView sheet;
            sheet.delegate = addCardDelegate([self](const std::optional<CardModel>& card) { self.didAddCard(card); });
            return AnyView(sheet);
          },
          SheetOptions{.detents = {Detent::large()}, .cornerRadius = 24})
      .accessibilityIdentifier("CardSelectionBottomSheetView");
}

AnyView makeCardSelectionSheetView(CardReport didSelectCard, CardModel selectedCard) {
  CardSelectionBottomSheetView sheet;
  sheet.delegate = cardSelectionDelegate(std::move(didSelectCard));
  // The state is replaced before the sheet is wrapped, so the given card is its first value.
  // Confirming without another tap reports that same card, as long as its id is not 0.
  sheet.selectedCard = State<CardModel>(std::move(selectedCard));
  return AnyView(sheet);
}

}  // namespace yumbora
