#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::services {

// The card brands the payment service tells apart.
enum class CardBrand { visa, amex, mastercard, discover, jcb, dinersClub, unionPay, unknown };

// The brand's name as the app shows and compares it ("Visa", "American Express", "Mastercard", ...).
std::string brandName(CardBrand brand);
// The brand a card number belongs to, by its leading digits.
CardBrand brandOfNumber(const std::string& number);
// The brand the payment service names in its answers ("visa", "amex", ...).
CardBrand brandFromServiceName(const std::string& name);

// What the diner typed. The number and CVC go only to the payment service: never to a log or storage.
struct CardParams {
  std::string number;
  std::int64_t expMonth = 0;
  std::int64_t expYear = 0;
  std::string cvc;
};

struct CardDetails {
  CardBrand brand = CardBrand::unknown;
  std::string last4;
  std::int64_t expMonth = 0;
  std::int64_t expYear = 0;
};

struct PaymentMethod {
  std::string stripeId;  // "pm_..."
  std::string type;      // "card" or "wallet"
  CardDetails card;
};

enum class PaymentIntentStatus {
  requiresPaymentMethod,
  requiresConfirmation,
  requiresAction,
  processing,
  succeeded,
  canceled,
  unknown
};

// What the diner still has to do before the payment can finish.
struct NextAction {
  enum class Kind {
    none,
    bankCheck,  // the bank's check, shown inside the app over the presenting screen
    outOfApp,   // the bank's page outside the app, which comes back through the return URL
  };
  Kind kind = Kind::none;
  std::string url;  // outOfApp: where the diner goes
};

struct PaymentIntent {
  std::string stripeId;  // "pi_..."
  std::string clientSecret;
  std::int64_t amount = 0;  // in pence
  std::string currency;
  PaymentIntentStatus status = PaymentIntentStatus::unknown;
  std::string paymentMethodId;
  NextAction nextAction;
};

// Why the payment service refused; `code` as it names it ("card_declined", "incorrect_number", ...).
struct PaymentError {
  std::string localizedDescription;
  std::string code;
  std::string declineCode;  // "insufficient_funds", ... when the bank declined
};

// The confirmation of a payment intent that is known by its client secret.
struct PaymentIntentParams {
  explicit PaymentIntentParams(std::string secret) : clientSecret(std::move(secret)) {}
  std::string clientSecret;
  std::optional<std::string> paymentMethodId;
  std::optional<std::string> returnURL;
};

// The payment intent's id: the part of the client secret before "_secret_".
std::string intentIdOfClientSecret(const std::string& clientSecret);

}  // namespace platform::services
