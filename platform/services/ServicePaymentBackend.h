#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/services/PaymentBackend.h"

namespace platform::net {
class URLSession;
}

namespace platform::services {

// The stand-in's payment endpoints over loopback HTTP, each with "Authorization: Bearer <publishable key>"
// and a form body; answers are plain JSON, refusals {"error": {"message", "code", "decline_code"}}:
//   POST {root}/payments/v1/payment_methods type=card&card[number]=&card[exp_month]=&card[exp_year]=&card[cvc]=
//                                                        | type=wallet&wallet[token]=
//   GET  {root}/payments/v1/payment_intents/ID?client_secret=
//   POST {root}/payments/v1/payment_intents/ID/confirm   client_secret=&payment_method=&return_url=
//   POST {root}/payments/v1/payment_intents/ID/bank_check client_secret=&answer=approve|refuse
// The session keeps no cookies or cache and logs nothing, so the card's number and CVC stay in the request.
class ServicePaymentBackend final : public PaymentBackend {
public:
  explicit ServicePaymentBackend(std::string root);
  ~ServicePaymentBackend() override;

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
  using Fields = std::vector<std::pair<std::string, std::string>>;
  void send(const std::string& method, const std::string& path, const std::string& publishableKey, const Fields& fields,
            std::function<void(std::optional<platform::foundation::Json>, std::optional<PaymentError>)> done);
  void sendForIntent(const std::string& method, const std::string& path, const std::string& publishableKey,
                     const Fields& fields, IntentCompletion completion);

  std::string root_;
  std::unique_ptr<platform::net::URLSession> session_;
};

}  // namespace platform::services
