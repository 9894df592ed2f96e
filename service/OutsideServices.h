#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "service/Answer.h"
#include "service/OutgoingCalls.h"

namespace standin {

// The keys one service shows another. Test values both stand-ins share by default; a deployment sets its own.
inline constexpr const char* kDefaultPaymentSecretKey = "sk_test_yumbora_standin_0001";
inline constexpr const char* kDefaultPushServerKey = "push_server_yumbora_standin_0001";

// Where the services outside the ordering service are; an empty address: this service stands in for it.
struct OutsideAddresses {
  std::string payment;  // the payment service's root, "http://127.0.0.1:PORT"
  std::string push;     // the push channel's root
  std::string paymentSecretKey = kDefaultPaymentSecretKey;
  std::string pushServerKey = kDefaultPushServerKey;
};

// The outside services as the ordering service reaches them, the way a real one does: payment intents are
// made, and card methods read and claimed, at the payment service with the secret key; what becomes of an
// intent is told to this service's event address and read back from the payment service; status pushes go
// through the push channel with its server key. Calls that need an answer wait for it (never while holding
// the data lock); pushes and cancellations go out through the service's queue of outgoing calls.
class OutsideServices {
public:
  // Pushes and cancellations go out through `calls`, which outlives this.
  OutsideServices(OutsideAddresses addresses, OutgoingCalls& calls) : addresses_(std::move(addresses)), calls_(calls) {}

  bool paysOutside() const { return !addresses_.payment.empty(); }
  bool pushesOutside() const { return !addresses_.push.empty(); }

  // Where the payment service tells this service of its intents: kept to register before the first intent.
  void setEventAddress(std::string url) { eventAddress_ = std::move(url); }
  // Registers the event address at the payment service, once; false while it cannot be reached.
  bool registerEvents();

  // A new intent at the payment service: {"id", "client_secret", "amount", "status"}; nothing when it refused
  // or could not be reached.
  std::optional<Json> makeIntent(std::int64_t customerId, std::int64_t amountPence, const std::string& paymentMethod,
                                 std::int64_t orderId, const std::string& kind);
  // The intent as the payment service holds it, its "metadata" with it.
  std::optional<Json> intent(const std::string& id);
  // Gives up an intent there: now, waiting for the answer (false when it was not taken), or from the queue.
  bool cancelIntentNow(const std::string& id);
  void cancelIntent(const std::string& id);
  // Refunds a succeeded intent there in full, from the queue.
  void refundIntent(const std::string& id);
  // A payment method as the payment service holds it: {"id", "type", "card": {...}, "customer"}.
  std::optional<Json> paymentMethod(const std::string& id);
  // Claims the method for the diner; false when it is another's or unknown.
  bool claimMethod(const std::string& id, std::int64_t customerId);

  void sendPush(const std::string& deviceToken, const Json& payload);

private:
  std::optional<Json> paymentAnswer(const std::string& method, const std::string& path, const std::string& form = {});
  std::string bearer() const { return "Bearer " + addresses_.paymentSecretKey; }

  OutsideAddresses addresses_;
  std::string eventAddress_;
  std::atomic<bool> registered_{false};
  OutgoingCalls& calls_;
};

}  // namespace standin
