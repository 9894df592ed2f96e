/*
 * Sends card, wallet and intent calls to a replaceable payment backend and brings the answers back
 * on the main queue. Each call wraps its completion with `onMainQueue`, then asks `prepare` for
 * the publishable key and the backend, and passes the key and the wrapped completion on. Because
 * the wrapping comes first, a missing key is reported along the same route as a backend's answer.
 * The key and the wallet flag are shared by the whole process, while the backend belongs to the
 * client; each has its own guard.
 */
#include "platform/services/PaymentAPIClient.h"

#include <atomic>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Text.h"
#include "platform/net/ServiceRoot.h"
#include "platform/services/ServicePaymentBackend.h"

namespace platform::services {

using platform::foundation::DispatchQueue;

namespace {

// Function-local statics are built on first use, so the key can be set even while other files'
// globals are still being initialised.
std::mutex& keyMutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& publishableKey() {
  static std::string key;
  return key;
}
std::atomic<bool>& walletPaySupported() {
  static std::atomic<bool> supported{true};
  return supported;
}

const PaymentError kNoKey{"No publishable key is set for the payment service.", "no_publishable_key", ""};

}  // namespace

// The inner lambda is `mutable` so that the captured method and error can be moved into the
// completion; without it they would be const and copied.
PaymentBackend::MethodCompletion onMainQueue(PaymentBackend::MethodCompletion completion) {
  return [completion = std::move(completion)](std::optional<PaymentMethod> method, std::optional<PaymentError> error) {
    DispatchQueue::main().async([completion, method = std::move(method), error = std::move(error)]() mutable {
      completion(std::move(method), std::move(error));
    });
  };
}

PaymentBackend::IntentCompletion onMainQueue(PaymentBackend::IntentCompletion completion) {
  return [completion = std::move(completion)](std::optional<PaymentIntent> intent, std::optional<PaymentError> error) {
    DispatchQueue::main().async([completion, intent = std::move(intent), error = std::move(error)]() mutable {
      completion(std::move(intent), std::move(error));
    });
  };
}

PaymentAPIClient& PaymentAPIClient::shared() {
  static PaymentAPIClient client;
  return client;
}

void PaymentAPIClient::setDefaultPublishableKey(std::string key) {
  std::lock_guard lock(keyMutex());
  publishableKey() = std::move(key);
}

std::string PaymentAPIClient::defaultPublishableKey() {
  std::lock_guard lock(keyMutex());
  return publishableKey();
}

bool PaymentAPIClient::deviceSupportsWalletPay() { return walletPaySupported(); }
void PaymentAPIClient::setDeviceSupportsWalletPay(bool supported) { walletPaySupported() = supported; }

void PaymentAPIClient::setBackend(std::shared_ptr<PaymentBackend> backend) {
  std::lock_guard lock(mutex_);
  backend_ = std::move(backend);
}

// Builds the default backend on first need, under the lock, so two threads asking at once share
// one instance. Setting a null backend makes the next call build the default again.
std::shared_ptr<PaymentBackend> PaymentAPIClient::backend() {
  std::lock_guard lock(mutex_);
  if (!backend_) backend_ = std::make_shared<ServicePaymentBackend>(platform::net::serviceRoot());
  return backend_;
}

// `fail` is the already wrapped completion, taken by reference: it is called here only when the
// key is empty, and otherwise stays intact for the caller to move into the backend call. The
// returned pair holds its own reference to the backend, so `setBackend` on another thread cannot
// destroy it during the call.
template <class Fail>
std::optional<std::pair<std::string, std::shared_ptr<PaymentBackend>>> PaymentAPIClient::prepare(Fail& fail) {
  auto key = defaultPublishableKey();
  if (key.empty()) {
    fail(std::nullopt, kNoKey);
    return std::nullopt;
  }
  return std::make_pair(std::move(key), backend());
}

void PaymentAPIClient::createPaymentMethod(const CardParams& card, MethodCompletion completion) {
  auto done = onMainQueue(std::move(completion));
  // Card forms show the number in groups ("4242 4242 4242 4242"); the payment service reads the digits.
  CardParams digits = card;
  digits.number = platform::foundation::text::withoutSpaces(card.number);
  if (auto ready = prepare(done)) ready->second->createCardPaymentMethod(ready->first, digits, std::move(done));
}

void PaymentAPIClient::createWalletPaymentMethod(const std::string& walletToken, MethodCompletion completion) {
  auto done = onMainQueue(std::move(completion));
  if (auto ready = prepare(done)) ready->second->createWalletPaymentMethod(ready->first, walletToken, std::move(done));
}

void PaymentAPIClient::confirmPaymentIntent(const PaymentIntentParams& params, IntentCompletion completion) {
  auto done = onMainQueue(std::move(completion));
  if (auto ready = prepare(done)) ready->second->confirmPaymentIntent(ready->first, params, std::move(done));
}

void PaymentAPIClient::retrievePaymentIntent(const std::string& clientSecret, IntentCompletion completion) {
  auto done = onMainQueue(std::move(completion));
  if (auto ready = prepare(done)) ready->second->retrievePaymentIntent(ready->first, clientSecret, std::move(done));
}

void PaymentAPIClient::answerBankCheck(const std::string& clientSecret, bool approved, IntentCompletion completion) {
  auto done = onMainQueue(std::move(completion));
  if (auto ready = prepare(done)) ready->second->answerBankCheck(ready->first, clientSecret, approved, std::move(done));
}

}  // namespace platform::services
