/*
 * Builds the payment-method screen from current state whenever body() runs: saved cards, a fixed
 * set of other options, and a bar laid over the bottom edge. Tapping a row writes a State member,
 * and the next build compares each row with that value to mark the chosen one. The add-card sheet
 * follows otherCardAddedd, which the card group sets, while the error alert follows two fields of
 * the view model. Callbacks capture copies of the view or of the objects they need, because they
 * run after the method that made them has returned.
 */
#include "basket/wallet/PaymentView.h"

#include "basket/cards/AddPaymentView.h"
#include "basket/cards/CreditCarRowView.h"
#include "basket/wallet/PaymentRows.h"
#include "basket/wallet/WalletStyle.h"
#include "platform/ui/UI.h"
#include "ui/Buttons.h"
#include "ui/HeaderView.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using wallet_style::named;
using wallet_style::text;

AnyView PaymentView::cardsGroup() const {
  const auto self = *this;
  std::vector<AnyView> rows;
  for (const auto& card : paymentVM->arrCards.get()) {
    // The choice is held as a whole card and matched with ==, not by id, so a reloaded card with
    // changed fields no longer matches the copy stored earlier. An empty optional leaves the rows
    // unmarked. The tap keeps its own copy of the card, since the loop reference is gone by then.
    const auto chosen = selectionCard.get();
    rows.push_back(AnyView(CreditCarRowView{.cardDetails = card,
                                            .isSelection = chosen && *chosen == card,
                                            .onTapped = [self, card] { self.selectionCard.set(card); }})
                       .id(card.id));
  }
  // The outline lies over the label, so it is closed to hit testing and taps still reach the
  // button.
  AnyView addOther =
      Button(AnyView(HStack({.alignment = Center, .spacing = 8},
                            {Image("ic_card").resizable().frame(20, 15),
                             text("Add Other Card", theme::mainColor(), "Gilroy-SemiBold", 16)}))
                 .padding()
                 .background(AnyView(colors::white))
                 .clipShape(RoundedRectangle(25))
                 .overlay(AnyView(RoundedRectangle(25).stroke(theme::mainColor(), 1)).allowsHitTesting(false)),
             [self] { self.otherCardAddedd.set(true); })
          .accessibilityIdentifier("payment.addOtherCard");
  return VStack({.alignment = Leading, .spacing = 24},
                {AnyView(text("Credit/Debit Cards", colors::black, "Gilroy-Medium", 18))
                     .frame({.maxWidth = kInfinity, .alignment = alignment::leading}),
                 VStack({.spacing = 12}, std::move(rows)), addOther});
}

AnyView PaymentView::otherOptionsGroup() const {
  const auto self = *this;
  std::vector<AnyView> rows;
  // The option's text is its title, its stored choice and its row id at once, so two equal entries
  // would be marked together and share an id.
  for (const auto& option : arrPaymentMode.get())
    rows.push_back(AnyView(PaymentRowView{.title = option,
                                          .imageIcon = std::string(),
                                          .isSelection = selectionPaymentMode.get() == option,
                                          .ontapped = [self, option] { self.selectionPaymentMode.set(option); }})
                       .id(option));
  return VStack(
      {.alignment = Leading, .spacing = 24},
      {text("Other Payment Options", colors::black, "Gilroy-Medium", 18), VStack({.spacing = 12}, std::move(rows))});
}

// Only the white background ignores the safe area: it reaches the screen edge while the price and
// button stay inside.
AnyView PaymentView::bottomBar() const {
  const auto self = *this;
  return HStack({.alignment = Center},
                {text("$ 80.0", colors::black, "Gilroy-Bold", 20), Spacer(),
                 Button(AnyView(text("Place Order", colors::white, "Gilroy-Bold", 16))
                            .padding(Edge::Vertical, 16)
                            .padding(Edge::Horizontal, 20)
                            .background(AnyView(theme::mainColor()))
                            .cornerRadius(25),
                        [self] { self.coordinators.object()->push(Page::plain(PageCase::reservationconfirmed)); })
                     .accessibilityIdentifier("payment.placeOrder")})
      .padding(Edge::Vertical, 16)
      .padding(Edge::Horizontal, 20)
      .background(AnyView(colors::white).ignoresSafeArea())
      .shadow(colors::black.opacity(0.3), 3, 0, 1);
}

AnyView PaymentView::body() const {
  auto vm = paymentVM.object();
  const auto presentation = presentationMode.get();
  // The bottom padding of 100 lets the last option scroll clear of the bar, which the ZStack below
  // draws over this content.
  AnyView content =
      VStack({.spacing = 0},
             {HeaderView(HeaderTypes::normalWithLiner, "Payment", [presentation] { presentation.dismiss(); }),
              ScrollView(
                  ScrollOptions{.showsIndicators = false},
                  VStack({.alignment = Leading, .spacing = 24},
                         {AnyView(text("Select Payment Method", colors::black, "Gilroy-Medium", 20)).padding(Edge::Top),
                          VStack({.alignment = Leading, .spacing = 32}, {cardsGroup(), otherOptionsGroup()})})
                      .frame({.maxWidth = kInfinity, .alignment = alignment::leading})
                      .padding(Edge::Bottom, 100))})
          .padding(Edge::Horizontal, 10);
  // Bridges the view model's flag to the alert in both directions: closing the alert writes false
  // back, so a later true can show it again.
  Binding<bool> showError([vm] { return vm->showError.get(); }, [vm](bool shown) { vm->showError = shown; });
  return ZStack({.alignment = alignment::bottom}, {content, bottomBar()})
      .navigationBarBackButtonHidden(true)
      .sheet(
          otherCardAddedd.binding(), [] { return AnyView(AddPaymentView{}); },
          SheetOptions{.detents = {Detent::fraction(0.95)}, .cornerRadius = 24})
      .alert("Yumobra", showError, {AlertButton{.title = "Ok"}}, vm->errorMessage.get())
      .accessibilityIdentifier("PaymentView");
}

}  // namespace yumbora
