/*
 * Builds the credit screen from two sources: the balance card reads the stored user, and the
 * history section reads the list held by the view model. When the screen appears, onAppearAction
 * requests the wallet history and, for a logged-in user, a profile refresh. The body stacks
 * header, balance and history, then lays the loading overlay over them while the view model
 * reports progress. The view model's error flag drives the alert, and the "Add Credits" button
 * opens the sheet through isAddCrediBtn.
 */
#include "basket/wallet/CreditView.h"

#include "app/UserViewModel.h"
#include "basket/wallet/AddCreditBottomSheetView.h"
#include "basket/wallet/WalletRules.h"
#include "basket/wallet/WalletStyle.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/UI.h"
#include "ui/Decorations.h"
#include "ui/HeaderView.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using wallet_style::named;
using wallet_style::text;
namespace rules = wallet_rules;

AnyView creditHistoryRow(const WalletModel& entry) {
  std::vector<AnyView> bottom{
      AnyView(text(rules::wholeMoneyText(entry.amount), theme::textColor(), "Gilroy-SemiBold", 16))
          .padding(Edge::Vertical, 14)
          .padding(Edge::Horizontal, 16)
          .background(AnyView(theme::backgroundColor()))
          .cornerRadius(25),
      Spacer()};
  // The date goes in after the spacer, which pushes it to the trailing edge; without a date text
  // the row keeps just the amount on the leading side.
  if (auto date = rules::shortDateText(entry.created))
    bottom.push_back(text(*date, theme::darkTextColor(), "Gilroy-Medium", 14));
  return CardShadowBackground(
             VStack({.alignment = Leading},
                    {HStack({.alignment = Center},
                            {text(entry.transactionType, theme::textColor(), "Gilroy-SemiBold", 18), Spacer(),
                             AnyView(text(entry.transactionType, theme::textColor(), "Gilroy-Regular", 14))
                                 .padding(Edge::Vertical)
                                 .padding(Edge::Horizontal, 20)
                                 .background(AnyView(colors::orange))
                                 .cornerRadius(25)}),
                     HStack({.alignment = Center}, std::move(bottom))}))
      .padding(2)
      .accessibilityIdentifier("credit.history." + std::to_string(entry.id));
}

// The history is requested whatever the login flag says. The profile refresh needs both the flag
// and a shared UserViewModel, so either one missing skips it.
void CreditView::onAppearAction() const {
  profileVM.object()->fetchWalletHistory();
  if (platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin))
    if (auto holder = UserViewModel::shared()) holder->refreshProfileInBackground();
}

AnyView CreditView::balanceCard() const {
  // The button's closure runs after this call has returned, so it holds its own copy of the view
  // instead of `this`.
  const auto self = *this;
  auto user = StoredValues::userData();
  // With no stored user the card shows a balance of 0 rather than staying blank.
  const double balance = user ? user->walletAmount : 0.0;
  AnyView addButton =
      Button(AnyView(HStack({.alignment = Center, .spacing = 8},
                            {Image("ic_creditAdd"), text("Add Credits", colors::white, "Gilroy-Medium", 16)}))
                 .frame(150, 40)
                 .background(AnyView(colors::black))
                 .clipShape(Capsule()),
             [self] { self.isAddCrediBtn.set(true); })
          .accessibilityIdentifier("credit.add");
  return CardShadowBackground(VStack({.alignment = Center, .spacing = 12},
                                     {AnyView(text(rules::balanceText(balance), theme::mainColor(), "Gilroy-Bold", 25))
                                          .accessibilityIdentifier("credit.balance"),
                                      text("Credits", theme::mainColor(), "Gilroy-Regular", 20), addButton})
                                  .frame({.maxWidth = kInfinity})
                                  .frame({.height = 140}))
      .padding(2);
}

AnyView CreditView::historySection() const {
  const auto& history = profileVM->arrHistory.get();
  // The list alone decides here, not inProgress or showError, so this text can stand beneath the
  // loading overlay or the error alert.
  if (history.empty())
    return AnyView(text("No credit history found", theme::textColor(), "Gilroy-Medium", 20))
        .padding(Edge::Top, 100)
        .accessibilityIdentifier("credit.noHistory");
  std::vector<AnyView> rows{text("Credit History", theme::textColor(), "Gilroy-Medium", 16)};
  // Null entries are skipped. The transaction's id becomes the row's identity, which ties a row to
  // its transaction when the list is reloaded.
  for (const auto& entry : history)
    if (entry) rows.push_back(creditHistoryRow(*entry).id(entry->id));
  return VStack({.alignment = Leading}, std::move(rows));
}

AnyView CreditView::body() const {
  const auto self = *this;
  auto vm = profileVM.object();
  const auto presentation = presentationMode.get();
  AnyView content =
      VStack({HeaderView(HeaderTypes::normalWithLiner, "Credits", [presentation] { presentation.dismiss(); }),
              ScrollView(ScrollOptions{.showsIndicators = false},
                         VStack({.alignment = Center, .spacing = 24}, {balanceCard(), historySection()}))})
          .padding(Edge::Horizontal, 10);
  // Adapts the view model's flag to the binding the alert needs: closing the alert writes false
  // back to the view model, so the same error is not presented again on the next redraw.
  Binding<bool> showError([vm] { return vm->showError.get(); }, [vm](bool shown) { vm->showError = shown; });
  return ZStack({content, If(vm->inProgress.get(), wallet_style::loadingOverlay("credit.loading"))})
      .navigationBarBackButtonHidden(true)
      .sheet(
          isAddCrediBtn.binding(), [] { return AnyView(AddCreditBottomSheetView{}); },
          SheetOptions{.detents = {Detent::height(700)}, .cornerRadius = 24})
      .alert("Yumobra", showError, {AlertButton{.title = "Ok"}}, vm->errorMessage.get())
      .onAppear([self] { self.onAppearAction(); })
      .accessibilityIdentifier("CreditView");
}

}  // namespace yumbora
