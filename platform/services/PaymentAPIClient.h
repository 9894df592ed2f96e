#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/services/PaymentBackend.h"

namespace platform::services {

// The payment service's client. Set the publishable key once at start; every completion runs on the
// main queue. Without a key every call fails with a message and reaches no service.
class PaymentAPIClient {
public:
  using MethodCompletion = PaymentBackend::MethodCompletion;
  using IntentCompletion = PaymentBackend::IntentCompletion;

  static PaymentAPIClient& shared();

  static void setDefaultPublishableKey(std::string key);
  static std::string defaultPublishableKey();

  // Whether this device can pay with its wallet (on by default; tests and settings turn it off).
  static bool deviceSupportsWalletPay();
  static void setDeviceSupportsWalletPay(bool supported);

  // The backend the calls go through: the stand-in's payment endpoints unless replaced.
  void setBackend(std::shared_ptr<PaymentBackend> backend);
  std::shared_ptr<PaymentBackend> backend();

  void createPaymentMethod(const CardParams& card, MethodCompletion completion);
  void createWalletPaymentMethod(const std::string& walletToken, MethodCompletion completion);
  void confirmPaymentIntent(const PaymentIntentParams& params, IntentCompletion completion);
  void retrievePaymentIntent(const std::string& clientSecret, IntentCompletion completion);
  void answerBankCheck(const std::string& clientSecret, bool approved, IntentCompletion completion);

private:
  // The key and backend for one call, or nothing after telling `fail` why.
  template <class Fail>
  std::optional<std::pair<std::string, std::shared_ptr<PaymentBackend>>> prepare(Fail& fail);

  std::mutex mutex_;
  std::shared_ptr<PaymentBackend> backend_;
};

// A completion that runs on the main queue whatever thread the backend answers on.
PaymentBackend::MethodCompletion onMainQueue(PaymentBackend::MethodCompletion completion);
PaymentBackend::IntentCompletion onMainQueue(PaymentBackend::IntentCompletion completion);

}  // namespace platform::services
