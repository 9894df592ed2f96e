#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/services/PaymentTypes.h"

namespace platform::services {

// How the payment client reaches the payment service. Every call names the publishable key it is made
// with. Completions may come on any thread; the client hands them to the main queue.
class PaymentBackend {
public:
  using MethodCompletion = std::function<void(std::optional<PaymentMethod>, std::optional<PaymentError>)>;
  using IntentCompletion = std::function<void(std::optional<PaymentIntent>, std::optional<PaymentError>)>;

  virtual ~PaymentBackend() = default;

  virtual void createCardPaymentMethod(const std::string& publishableKey, const CardParams& card,
                                       MethodCompletion completion) = 0;
  // A payment method for the card the device's wallet holds, from the token its authorisation gave.
  virtual void createWalletPaymentMethod(const std::string& publishableKey, const std::string& walletToken,
                                         MethodCompletion completion) = 0;
  virtual void confirmPaymentIntent(const std::string& publishableKey, const PaymentIntentParams& params,
                                    IntentCompletion completion) = 0;
  virtual void retrievePaymentIntent(const std::string& publishableKey, const std::string& clientSecret,
                                     IntentCompletion completion) = 0;
  // The diner's answer to the bank's check of the intent.
  virtual void answerBankCheck(const std::string& publishableKey, const std::string& clientSecret, bool approved,
                               IntentCompletion completion) = 0;
};

}  // namespace platform::services
