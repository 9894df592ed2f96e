/*
 * Shows the bank's question as an alert over the topmost screen and passes the diner's choice back
 * through a callback. ofFirstWindow finds the root controller, which is held weakly and looked up
 * again when the check has to be shown.
 */
#include "account/ProfileWalletPaymentContext.h"

#include "platform/foundation/Format.h"
#include "platform/ui/uikit/AlertController.h"
#include "platform/ui/uikit/Application.h"
#include "platform/ui/uikit/Window.h"

namespace yumbora {

namespace uikit = platform::ui::uikit;
using platform::services::BankCheckAnswer;

std::shared_ptr<ProfileWalletPaymentContext> ProfileWalletPaymentContext::ofFirstWindow() {
  const auto& windows = uikit::Application::shared().windows();
  if (windows.empty() || !windows.front() || !windows.front()->rootViewController()) return nullptr;
  return std::make_shared<ProfileWalletPaymentContext>(windows.front()->rootViewController()->weak_from_this());
}

ProfileWalletPaymentContext::ProfileWalletPaymentContext(std::weak_ptr<uikit::ViewController> presenter)
    : presenter_(std::move(presenter)) {}

void ProfileWalletPaymentContext::presentBankCheck(const platform::services::BankCheckPrompt& prompt,
                                                   std::function<void(BankCheckAnswer)> answer) {
  auto root = presenter_.lock();
  // The screen went away: nobody can answer the check.
  if (!root) return answer(BankCheckAnswer::cancel);
  // Walks the chain of presented controllers to its end, since UIKit does not present from a
  // controller that is already presenting another.
  uikit::ViewController* top = root.get();
  while (top->presentedViewController()) top = top->presentedViewController();
  // The prompt's amount is in pence: 1250 reads as £12.50.
  auto message = platform::foundation::format("Your bank asks you to approve the payment of £%.2f.",
                                              static_cast<double>(prompt.amount) / 100.0);
  auto alert = std::make_shared<uikit::AlertController>(std::string(kBankCheckTitle), message);
  // Makes one handler per button, each with its own copy of the callback and a fixed answer, so a
  // tap reports exactly that answer.
  auto reply = [answer](BankCheckAnswer given) {
    return [answer, given](const uikit::AlertAction&) { answer(given); };
  };
  alert->addAction({kApprove, uikit::AlertActionStyle::Default, reply(BankCheckAnswer::approve)});
  alert->addAction({kDecline, uikit::AlertActionStyle::Destructive, reply(BankCheckAnswer::refuse)});
  alert->addAction({kCancel, uikit::AlertActionStyle::Cancel, reply(BankCheckAnswer::cancel)});
  top->present(alert, true);
}

void ProfileWalletPaymentContext::openOutsideApp(const std::string& url) { uikit::Application::shared().openURL(url); }

}  // namespace yumbora
