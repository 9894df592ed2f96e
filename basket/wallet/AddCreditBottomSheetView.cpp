/*
 * Builds the top-up sheet and carries its choices to the payment. Chips write amoutValue, the
 * method rows write selectMethod, and the card-selection sheet hands its card to didSelectCard.
 * payAndAddCredits then passes these three, with the minimum from the stored site settings, to the
 * wallet rules, and either shows their refusal or calls addWalletCredit. The view model's
 * showError, errorMessage and inProgress drive the alert and the loading overlay.
 */
#include "basket/wallet/AddCreditBottomSheetView.h"

#include "basket/PaymentMethodBottomSheetView.h"
#include "basket/wallet/WalletRules.h"
#include "basket/wallet/WalletStyle.h"
#include "network/StoredValues.h"
#include "platform/foundation/Number.h"
#include "platform/ui/UI.h"
#include "ui/Buttons.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using wallet_style::named;
using wallet_style::text;
namespace rules = wallet_rules;

AnyView AmountButtonRowView::body() const {
  // One flag decides the text colour, the fill and the ".selected" ending of the identifier, so
  // the three cannot disagree.
  const bool chosen = isSelect;
  return Button(AnyView(text(rules::amountChipText(title.get()), chosen ? colors::white : colors::black,
                             "Gilroy-Medium", 15, TextAlignment::Center))
                    .frame(55, 55)
                    .background(AnyView(chosen ? theme::mainColor() : colors::white))
                    .clipShape(Circle()),
                onTapped)
      .accessibilityIdentifier("credit.amount." + platform::foundation::doubleText(title.get()) +
                               (chosen ? ".selected" : ""));
}

void AddCreditBottomSheetView::didSelectCard(const std::optional<CardModel>& card) const {
  if (card) selectedCard.set(*card);
}

// Checks are made at the moment of the tap, on the values held then, and not while the choices are
// being made; the button itself is not disabled by an incomplete form.
void AddCreditBottomSheetView::payAndAddCredits() const {
  auto vm = profileVM.object();
  // Stays empty when no site settings are stored, so the rules can tell an unknown minimum from a
  // minimum of zero.
  std::optional<double> minimum;
  if (auto settings = StoredValues::siteSettings()) minimum = settings->minimumWallet;
  // A returned text is the reason for refusing: it goes to the alert and the request is not made.
  // An empty result is what lets the payment go on.
  if (auto refusal = rules::topUpRefusal(amoutValue.get(), minimum, selectMethod.get(), selectedCard.get())) {
    vm->errorMessage = *refusal;
    vm->showError = true;
    return;
  }
  vm->addWalletCredit(selectedCard.get(), amoutValue.get());
}

AnyView AddCreditBottomSheetView::body() const {
  // The closures below run after body() has returned, so they capture this copy of the view and
  // work on its state, not on a pointer to a view that may be gone.
  const auto self = *this;
  auto vm = profileVM.object();
  const auto presentation = presentationMode.get();
  std::vector<AnyView> chips;
  // Comparing doubles with == works here because a tap stores the very value the chip was built
  // from. After a tap on 15 the chip for 15 matches and those for 10 and 20 do not; the starting
  // 0.0 matches none of the default amounts.
  for (double amount : arraCreditAmount.get())
    chips.push_back(AnyView(AmountButtonRowView{.title = amount,
                                                .isSelect = amoutValue.get() == amount,
                                                .onTapped = [self, amount] { self.amoutValue.set(amount); }})
                        .id(platform::foundation::doubleText(amount)));
  AnyView header = HStack(
      {.alignment = Center},
      {Spacer(),
       AnyView(text("Add Credits", theme::textColor(), "Gilroy-Bold", 24)).fixedSize().padding(Edge::Leading, 25),
       Spacer(),
       AnyView(RoundedButton{.imageName = {"ic_close"},
                             .backgroundColor = theme::backgroundColor(),
                             .size = 42,
                             .buttonPressed = [presentation] { presentation.dismiss(); }})
           .accessibilityIdentifier("credit.close")});
  // The scroll row is 55 high, the same as a chip's own frame, so a change to one needs the other.
  // Six chips of 55 with five gaps of 12 take 390 in width, which is why the row scrolls sideways.
  AnyView amountCard =
      VStack({.alignment = Center, .spacing = 24},
             {text("Amount", theme::textColor(), "Gilroy-Medium", 16),
              AnyView(text(rules::chosenAmountText(amoutValue.get()), theme::textColor(), "Gilroy-Bold", 20))
                  .accessibilityIdentifier("credit.chosenAmount"),
              ScrollView(ScrollOptions{.axes = ScrollAxes::Horizontal, .showsIndicators = true},
                         HStack({.spacing = 12}, std::move(chips)))
                  .frame({.height = 55})})
          .padding()
          .background(AnyView(theme::backgroundColor()))
          .cornerRadius(10)
          .shadow(colors::gray.opacity(0.3), 3);
  // The row closures capture these state values instead of the whole view. Choosing cash changes
  // the method alone: a card picked earlier stays in selectedCard and is still passed to the
  // rules.
  auto method = selectMethod;
  auto cardSheet = iscardSheetPresent;
  AnyView methods =
      VStack({.alignment = Leading, .spacing = 24},
             {text("Payment Method", theme::textColor(), "Gilroy-Medium", 18),
              VStack({.spacing = 24},
                     {AnyView(PaymentMethodRowView{.imageIcon = "ic_cardpay",
                                                   .title = "Credit/Debit Card",
                                                   .isSelected = method.get() == rules::kCardPaymentMode,
                                                   .onTapped =
                                                       [method, cardSheet] {
                                                         // Card payment is marked as chosen before the sheet
                                                         // opens, so closing the sheet without picking a card
                                                         // leaves the card method selected and selectedCard
                                                         // as it was. It is then for the check in
                                                         // payAndAddCredits to judge that pair.
                                                         method.set(rules::kCardPaymentMode);
                                                         cardSheet.set(true);
                                                       }})
                          .frame({.height = 50}),
                      AnyView(PaymentMethodRowView{.imageIcon = "ic_cash",
                                                   .title = "Cash",
                                                   .isSelected = method.get() == rules::kCashPaymentMode,
                                                   .onTapped = [method] { method.set(rules::kCashPaymentMode); }})
                          .frame({.height = 50})})
                  .sheet(
                      iscardSheetPresent.binding(),
                      [self] {
                        // The sheet comes from a replaceable maker that may be unset; an empty
                        // view is shown then, as there is nothing to call. The maker is given an
                        // empty card, not the one currently held.
                        if (!makeCardSelectionSheet) return AnyView(EmptyView());
                        return makeCardSelectionSheet(
                            [self](std::optional<CardModel> card) { self.didSelectCard(card); }, CardModel{});
                      },
                      SheetOptions{.detents = {Detent::height(700)}, .cornerRadius = 24})})
          .frame({.maxWidth = kInfinity, .alignment = alignment::leading});
  AnyView payButton = AnyView(ButtonTextX{.text = "Pay & Add Credits",
                                          .textColor = colors::white,
                                          .font = theme::semiBold(16),
                                          .action = [self] { self.payAndAddCredits(); }})
                          .frame(200, 50)
                          .background(AnyView(theme::mainColor()))
                          .clipShape(Capsule())
                          .accessibilityIdentifier("credit.pay");
  // The spacer takes up the height left over, which keeps the pay button at the bottom of the
  // sheet.
  AnyView content = VStack({.alignment = Center, .spacing = 16},
                           {header,
                            AnyView(text("Enter the amount you want to add & select your preferred method of payment.",
                                         theme::textColor(), "Gilroy-Regular", 16, TextAlignment::Center))
                                .padding(Edge::Horizontal, 20),
                            amountCard, methods, Spacer(), payButton})
                        .padding(10)
                        .padding(Edge::Bottom, kSafeAreaBottom);
  // Reads and writes the view model's own flag, so closing the alert lowers it there too and the
  // next refusal or error can raise it again.
  Binding<bool> showError([vm] { return vm->showError.get(); }, [vm](bool shown) { vm->showError = shown; });
  // The overlay comes second in the stack and so lies above the content while a request is in
  // progress.
  return ZStack({content, If(vm->inProgress.get(), wallet_style::loadingOverlay("credit.sheet.loading"))})
      .alert("Yumobra", showError, {AlertButton{.title = "Ok"}}, vm->errorMessage.get())
      .accessibilityIdentifier("AddCreditBottomSheetView");
}

}  // namespace yumbora
