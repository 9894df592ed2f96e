#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services/PaymentHandler.h"
#include "platform/services/WalletPay.h"

namespace platform::ui::uikit {
class ViewController;
}

namespace platform::services {

// The bank's check as a sheet over the presenting screen: "Approve", "Refuse" or "Cancel", answered once.
// A page outside the app goes to `openOutside` (the browser); nothing opens it when it is empty.
class BankCheckSheet final : public PaymentAuthenticationContext {
public:
  explicit BankCheckSheet(std::weak_ptr<platform::ui::uikit::ViewController> presenting,
                          std::function<void(const std::string& url)> openOutside = {});
  void presentBankCheck(const BankCheckPrompt& prompt, std::function<void(BankCheckAnswer)> answer) override;
  void openOutsideApp(const std::string& url) override;

private:
  std::weak_ptr<platform::ui::uikit::ViewController> presenting_;
  std::function<void(const std::string&)> openOutside_;
};

// The wallet-pay authorisation as an action sheet over the presenting screen: the summary items, then
// "Pay" or "Cancel". No presenting screen counts as a cancellation.
class WalletPaySheet final : public WalletPaySheetPresenter {
public:
  explicit WalletPaySheet(std::weak_ptr<platform::ui::uikit::ViewController> presenting);
  void presentSheet(const PaymentRequest& request, std::function<void(bool authorised)> answer) override;

private:
  std::weak_ptr<platform::ui::uikit::ViewController> presenting_;
};

// "£12.50" for pounds; other currencies by their code ("EUR 12.50").
std::string paymentAmountText(double amount, const std::string& currencyCode);

}  // namespace platform::services
