/*
 * Puts two payment questions to the diner as alert controllers, the bank's check and the
 * wallet-pay authorisation, and turns the tapped button into a call of the answer callback. Each
 * sheet holds its screen weakly and locks it per call; with the screen gone, the answer is a
 * cancellation and nothing is shown. Both write sums through paymentAmountText, which takes whole
 * currency units.
 */
#include "platform/services/sheets/PaymentSheets.h"

#include "platform/foundation/Format.h"
#include "platform/ui/uikit/AlertController.h"

namespace platform::services {

using platform::ui::uikit::AlertAction;
using platform::ui::uikit::AlertActionStyle;
using platform::ui::uikit::AlertController;
using platform::ui::uikit::AlertControllerStyle;

// Only the spellings "GBP" and "gbp" get the pound sign; other codes are printed as given, before
// the number.
std::string paymentAmountText(double amount, const std::string& currencyCode) {
  if (currencyCode == "GBP" || currencyCode == "gbp") return platform::foundation::format("\u00A3%.2f", amount);
  return platform::foundation::format("%@ %.2f", currencyCode, amount);
}

BankCheckSheet::BankCheckSheet(std::weak_ptr<platform::ui::uikit::ViewController> presenting,
                               std::function<void(const std::string&)> openOutside)
    : presenting_(std::move(presenting)), openOutside_(std::move(openOutside)) {}

void BankCheckSheet::presentBankCheck(const BankCheckPrompt& prompt, std::function<void(BankCheckAnswer)> answer) {
  auto presenting = presenting_.lock();
  // This answer arrives before presentBankCheck returns, so the caller must be ready for it by
  // then.
  if (!presenting) return answer(BankCheckAnswer::cancel);
  // The prompt counts in hundredths: 1250 becomes a double before the division and reads 12.50,
  // where an integer division would lose the pence.
  auto sheet = std::make_shared<AlertController>(
      "Bank check",
      "Your bank asks you to approve a payment of " +
          paymentAmountText(static_cast<double>(prompt.amount) / 100, prompt.currency) + ".",
      AlertControllerStyle::Alert);
  // Each button's handler holds its own copy of the callback, since the tap comes after this
  // method has returned.
  auto choose = [answer](BankCheckAnswer chosen) { return [answer, chosen](const AlertAction&) { answer(chosen); }; };
  sheet->addAction({"Approve", AlertActionStyle::Default, choose(BankCheckAnswer::approve)});
  sheet->addAction({"Refuse", AlertActionStyle::Destructive, choose(BankCheckAnswer::refuse)});
  sheet->addAction({"Cancel", AlertActionStyle::Cancel, choose(BankCheckAnswer::cancel)});
  presenting->present(sheet, true);
}

void BankCheckSheet::openOutsideApp(const std::string& url) {
  // Calling an empty std::function would throw.
  if (openOutside_) openOutside_(url);
}

WalletPaySheet::WalletPaySheet(std::weak_ptr<platform::ui::uikit::ViewController> presenting)
    : presenting_(std::move(presenting)) {}

void WalletPaySheet::presentSheet(const PaymentRequest& request, std::function<void(bool)> answer) {
  auto presenting = presenting_.lock();
  if (!presenting) return answer(false);
  std::string lines;
  for (const auto& item : request.paymentSummaryItems) {
    if (!lines.empty()) lines += "\n";
    lines += item.label + "  " + paymentAmountText(item.amount, request.currencyCode);
  }
  auto sheet = std::make_shared<AlertController>("Wallet pay", lines, AlertControllerStyle::ActionSheet);
  sheet->addAction({"Pay", AlertActionStyle::Default, [answer](const AlertAction&) { answer(true); }});
  sheet->addAction({"Cancel", AlertActionStyle::Cancel, [answer](const AlertAction&) { answer(false); }});
  presenting->present(sheet, true);
}

}  // namespace platform::services
