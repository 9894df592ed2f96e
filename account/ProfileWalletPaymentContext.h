#pragma once

#include <memory>

#include "platform/services/PaymentHandler.h"
#include "platform/ui/uikit/ViewController.h"

namespace yumbora {

// Where the wallet top-up's bank check shows: over the screen a window shows (what it presents on top, else
// its root). The check is an alert the diner answers: "Approve", "Decline" or "Cancel". A bank page outside
// the app opens through the application.
class ProfileWalletPaymentContext : public platform::services::PaymentAuthenticationContext {
public:
  static constexpr const char* kBankCheckTitle = "Confirm your payment";
  static constexpr const char* kApprove = "Approve";
  static constexpr const char* kDecline = "Decline";
  static constexpr const char* kCancel = "Cancel";

  // The context of the first window's root screen; nothing while no window shows a screen.
  static std::shared_ptr<ProfileWalletPaymentContext> ofFirstWindow();

  explicit ProfileWalletPaymentContext(std::weak_ptr<platform::ui::uikit::ViewController> presenter);

  void presentBankCheck(const platform::services::BankCheckPrompt& prompt,
                        std::function<void(platform::services::BankCheckAnswer)> answer) override;
  void openOutsideApp(const std::string& url) override;

private:
  std::weak_ptr<platform::ui::uikit::ViewController> presenter_;
};

}  // namespace yumbora
