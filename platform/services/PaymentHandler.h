#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/services/PaymentTypes.h"

namespace platform::services {

enum class PaymentHandlerActionStatus { succeeded, canceled, failed };

enum class BankCheckAnswer { approve, refuse, cancel };

// What the bank's check shows the diner.
struct BankCheckPrompt {
  std::string intentId;
  std::int64_t amount = 0;  // pence
  std::string currency;
  std::string last4;
};

// Where the handler shows what the diner has to do: a presenting screen of the app. The bank's check is
// presented over it and answered once, by the diner or a test; a page outside the app is opened through it.
class PaymentAuthenticationContext {
public:
  virtual ~PaymentAuthenticationContext() = default;
  virtual void presentBankCheck(const BankCheckPrompt& prompt, std::function<void(BankCheckAnswer)> answer) = 0;
  virtual void openOutsideApp(const std::string& url) = 0;
};

// Finishes what a payment intent still needs after its confirmation. Completions run on the main queue.
// An out-of-app check waits for the return URL ("quillmere://payment.success"), which the app hands to
// the URL callback router; the handler takes it there.
class PaymentHandler {
public:
  using Completion =
      std::function<void(PaymentHandlerActionStatus, std::optional<PaymentIntent>, std::optional<PaymentError>)>;

  static PaymentHandler& shared();
  // The return URL the app registers for its card payments.
  static constexpr const char* kReturnURL = "quillmere://payment.success";

  // The context must outlive the check it presents.
  void handleNextAction(const std::string& clientSecret, PaymentAuthenticationContext& context,
                        const std::string& returnURL, Completion completion);

  // True when `url` is the return URL of a check that waits for it.
  bool handleURLCallback(const std::string& url);

private:
  PaymentHandler();
  void finishFrom(const std::string& clientSecret, const std::optional<PaymentIntent>& intent,
                  const std::optional<PaymentError>& error, bool afterCheck, Completion completion);
  void presentBankCheck(const PaymentIntent& intent, PaymentAuthenticationContext& context, Completion completion);

  struct Waiting {
    std::string clientSecret;
    Completion completion;
  };
  std::mutex mutex_;
  std::map<std::string, Waiting> waitingForReturn_;  // by return URL
};

}  // namespace platform::services
