#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PaymentBackend.h"

namespace platform::services {

// A payment service in memory for tests, with the stand-in's test cards: 4000002500003155 needs the
// bank's check in the app, 4000002760003184 a check outside the app, 4000000000000002 is declined,
// 4000000000009995 has insufficient funds; any other number that passes the checksum pays. Intents are
// made by the test (as the ordering service would) and answer at once, on the calling thread.
class ScriptedPaymentBackend final : public PaymentBackend {
public:
  // An intent for `amount` pence, charged to `paymentMethodId` when given; gives its client secret.
  std::string addIntent(std::int64_t amount, std::optional<std::string> paymentMethodId = std::nullopt);
  // The next call of any kind fails with this error.
  void failNext(PaymentError error);
  std::optional<PaymentIntent> intent(const std::string& clientSecret) const;
  // The kinds of the calls made, in order ("card_method", "wallet_method", "confirm", "retrieve", "bank_check").
  std::vector<std::string> calls() const;
  // The keys the calls carried.
  std::vector<std::string> keys() const;

  void createCardPaymentMethod(const std::string& publishableKey, const CardParams& card,
                               MethodCompletion completion) override;
  void createWalletPaymentMethod(const std::string& publishableKey, const std::string& walletToken,
                                 MethodCompletion completion) override;
  void confirmPaymentIntent(const std::string& publishableKey, const PaymentIntentParams& params,
                            IntentCompletion completion) override;
  void retrievePaymentIntent(const std::string& publishableKey, const std::string& clientSecret,
                             IntentCompletion completion) override;
  void answerBankCheck(const std::string& publishableKey, const std::string& clientSecret, bool approved,
                       IntentCompletion completion) override;

private:
  enum class Outcome { pays, bankCheck, outOfApp, declined, insufficientFunds };
  struct Method {
    PaymentMethod method;
    Outcome outcome;
  };
  std::optional<PaymentError> takeFailure(const std::string& call, const std::string& key);

  mutable std::mutex mutex_;
  std::map<std::string, Method> methods_;
  std::map<std::string, PaymentIntent> intents_;  // by client secret
  std::optional<PaymentError> failure_;
  std::vector<std::string> calls_;
  std::vector<std::string> keys_;
  int next_ = 1;
};

}  // namespace platform::services
