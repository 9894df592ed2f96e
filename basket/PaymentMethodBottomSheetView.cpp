/*
 * Lets the diner pick how to pay and reports the choice to the delegate. The rows only change
 * local state: the chosen method's name and, for cards, the selected card. The choice leaves the
 * sheet by two routes: confirmSelection, or didSelectCard when a card is picked while "Stripe" is
 * the method. Both call applyPaymentMethod before dismissing, so the delegate has the choice
 * before the sheet closes. The method names in the state are the internal ones, which differ from
 * some row titles.
 */
#include "basket/PaymentMethodBottomSheetView.h"

#include <algorithm>

#include "basket/cards/CardFormRules.h"
#include "basket/cards/CardSelectionBottomSheetView.h"
#include "platform/ui/UI.h"
#include "platform/ui/render/AssetCatalog.h"
#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

// A replaceable factory: other code can assign a different sheet or leave it empty, and body
// checks for that before calling it. The inner lambda adapts the callback, which takes its card by
// value, to one that takes a const reference.
std::function<AnyView(std::function<void(std::optional<CardModel>)>, CardModel)> makeCardSelectionSheet =
    [](std::function<void(std::optional<CardModel>)> didSelectCard, CardModel selectedCard) {
      return makeCardSelectionSheetView([didSelectCard](const std::optional<CardModel>& card) { didSelectCard(card); },
                                        std::move(selectedCard));
    };

namespace {

// Template rendering uses the image as a mask, so the tick is drawn in the green set below and not
// in the asset's own colours.
AnyView paymentTick() {
  return Image("ic_rightIcon")
      .resizable()
      .renderingMode(RenderingMode::Template)
      .foregroundColor(colors::green)
      .frame(15, 10);
}

// Gives both kinds of row the same frame, background and tap target, so a change to their look
// belongs here.
AnyView paymentRowButton(AnyView label, std::function<void()> action, const std::string& identifier) {
  return Button(AnyView(std::move(label)
                            .frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity})
                            .padding(16)
                            .background(theme::backgroundColor())
                            .clipShape(RoundedRectangle(10, CornerStyle::Continuous))),
                std::move(action))
      .accessibilityIdentifier(identifier);
}

}  // namespace

// The identifier is built from the visible title, not from the method name: the cash row is
// "paymentMethod.Cash" although its method is "COD". Renaming a title changes the identifier too.
AnyView PaymentMethodRowView::body() const {
  return paymentRowButton(
      HStack({.spacing = 16}, {Image(imageIcon).resizable().frame(28, 28),
                               TextX{.text = title, .textColor = theme::textColor(), .font = theme::medium(16)},
                               Spacer(), If(isSelected, paymentTick())}),
      onTapped, "paymentMethod." + title);
}

// A card id of 0 stands for no card yet and shows the plain title. With a card, the row shows its
// brand icon, the tail of its number and a "Change" button, which has its own action apart from
// the row's. The title then disappears from view but still forms the identifier.
AnyView StripeMethodRowView::body() const {
  const CardModel chosen = card.get();
  std::vector<AnyView> items;
  if (chosen.id == 0) {
    items = {Image(imageIcon).resizable().frame(28, 28),
             TextX{.text = title, .textColor = theme::textColor(), .font = theme::medium(16)}, Spacer()};
  } else {
    items = {
        Image(chosen.brandIconName(false)).resizable().aspectRatio(std::nullopt, ContentModeOption::Fit).frame(28, 28),
        TextX{.text = "•••• " + cardNumberTail(chosen.cardNumber),
              .textColor = theme::textColor(),
              .font = theme::medium(16)},
        Spacer(),
        Button(TextX{.text = "Change", .textColor = colors::blue, .font = theme::medium(16)}, onChangeCardTapped)
            .accessibilityIdentifier("paymentMethod.change")};
  }
  // Appended last in both layouts, so the tick sits at the right end, after "Change" when that is
  // shown.
  if (isSelected) items.push_back(paymentTick());
  return paymentRowButton(HStack({.spacing = 16}, std::move(items)), onTapped, "paymentMethod." + title);
}

// With no method chosen the alert appears, and without a delegate nothing happens and the sheet
// stays. "Stripe" without a card opens the card sheet instead of applying; didSelectCard then
// finishes the job, so no second tap on "Confirm" is needed.
void PaymentMethodBottomSheetView::confirmSelection() const {
  if (selectMethod.get().empty()) {
    showAlert.set(true);
    return;
  }
  if (!delegate) return;
  if (selectMethod.get() == "Stripe" && selectedCard.get().id == 0) {
    isSelectCard.set(true);
    return;
  }
  // The selected card is passed for other methods as well, so with "COD" it may be a card picked
  // earlier or the empty one with id 0.
  delegate->applyPaymentMethod(selectMethod.get(), selectedCard.get());
  presentationMode.get().dismiss();
}

// No card leaves everything as it was. A card is stored before the method is checked, so one
// picked while "COD" is selected is remembered and shown in the card row, but the sheet stays open
// and the method does not change.
void PaymentMethodBottomSheetView::didSelectCard(const std::optional<CardModel>& card) const {
  if (!card) return;
  selectedCard.set(*card);
  if (selectMethod.get() != "Stripe") return;
  if (delegate) delegate->applyPaymentMethod("Stripe", selectedCard.get());
  presentationMode.get().dismiss();
}

AnyView PaymentMethodBottomSheetView::body() const {
  const PaymentMethodBottomSheetView self = *this;
  // Names must match exactly, including case. The rows appear in the order coded below whatever
  // the order of the list, and a name without a row here is simply not shown.
  const auto offered = [&](const std::string& name) {
    const auto& list = arrPaymentMethods.get();
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  // Copies of the state handles for the row actions, so those capture just the value they set and
  // not the whole view.
  auto method = selectMethod;
  auto cardSheet = isSelectCard;
  std::vector<AnyView> rows;
  if (offered("Stripe"))
    rows.push_back(StripeMethodRowView{.imageIcon = "ic_cardpay",
                                       .title = "Credit/Debit Card",
                                       .isSelected = method.get() == "Stripe",
                                       .card = selectedCard.binding(),
                                       .onTapped = [method] { method.set("Stripe"); },
                                       .onChangeCardTapped = [cardSheet] { cardSheet.set(true); }});
  if (offered("Apple Pay"))
    rows.push_back(PaymentMethodRowView{.imageIcon = "ic_applepayment",
                                        .title = "Apple Pay",
                                        .isSelected = method.get() == "Apple Pay",
                                        .onTapped = [method] { method.set("Apple Pay"); }});
  if (offered("COD"))
    rows.push_back(PaymentMethodRowView{
        .imageIcon = "ic_cash", .title = "Cash", .isSelected = method.get() == "COD", .onTapped = [method] {
          method.set("COD");
        }});
  const auto presentationMode = this->presentationMode.get();
  return ScrollView(
             VStack({.spacing = 20},
                    {ZStack({TextX{.text = "Payment Method",
                                   .textColor = theme::textColor(),
                                   .alignment = TextAlignment::Center,
                                   .font = theme::semiBold(24)},
                             HStack({Spacer(),
                                     AnyView(RoundedButton{
                                                 .imageName = {"ic_close"},
                                                 .backgroundColor = theme::backgroundColor(),
                                                 .size = 42,
                                                 .buttonPressed = [presentationMode] { presentationMode.dismiss(); }})
                                         .accessibilityIdentifier("paymentMethod.close")})})
                         .padding(Edge::Top, 16),
                     AnyView(TextX{.text = "Select your preferred method of payment.",
                                   .textColor = theme::textColor(),
                                   .font = theme::medium(14)})
                         .padding(Edge::Bottom, 16),
                     VStack({.spacing = 12}, std::move(rows)), Spacer(100),
                     Button(AnyView(TextX{.text = "Confirm",
                                          .textColor = colors::white,
                                          .alignment = TextAlignment::Center,
                                          .font = theme::semiBold(16)})
                                .frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity}),
                            [self] { self.confirmSelection(); })
                         .frame(FrameOptions{.height = 50, .maxWidth = kInfinity})
                         .background(theme::mainColor())
                         .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
                         .padding(Edge::Horizontal, 10)
                         .accessibilityIdentifier("paymentMethod.confirm")
                         .alert("Yumobra", showAlert.binding(), {{"OK", ButtonRole::Destructive, {}}},
                                "Please select payment method.")})
                 .padding(Edge::Horizontal, 10))
      .background(colors::white)
      .sheet(isSelectCard.binding(),
             [self] {
               // An empty factory gives an empty sheet; calling an empty std::function would
               // throw.
               if (!makeCardSelectionSheet) return AnyView(EmptyView());
               return makeCardSelectionSheet([self](std::optional<CardModel> card) { self.didSelectCard(card); },
                                             self.selectedCard.get());
             })
      .accessibilityIdentifier("PaymentMethodBottomSheetView");
}

}  // namespace yumbora
