/*
 * Keeps payment methods and payment intents as JSON records in the store and shapes the answers
 * built from them. A method is made first and fixes there how a payment with it will behave; an
 * intent then names its method by text id and moves on through its "status", which callers change
 * in the JSON and write back with saveIntent. Intents are stored under their customer's id, so the
 * searches by customer and by order rest on that parent, while methods have no parent. The state
 * lives in the store alone, and nothing here opens a transaction.
 */
#include "service/PaymentLedger.h"

#include <algorithm>
#include <chrono>

#include "service/PasswordHash.h"
#include "service/RecordIndexes.h"

namespace standin::payment_ledger {

namespace {

constexpr const char* kMethodKind = "payment_method";
constexpr const char* kIntentKind = "payment_intent";

// Draws until the store has no record of this kind under the number; the remainder is below a
// billion, so an id is at most 1,000,999,999. The id isn't reserved: the caller must store its
// record before another draw. Kinds are checked apart, so a method and an intent may share a
// number.
std::int64_t freshPaymentId(Store& store, const char* kind) {
  for (;;) {
    std::int64_t id = 1'000'000 + randomNumber() % 1'000'000'000;
    if (!store.record(kind, id)) return id;
  }
}

// Tests the leading digits only, not length or checksum: 4000002500003155 gives "visa", and an
// unmatched or empty number gives "unknown".
std::string brandOfPaymentCard(const std::string& number) {
  auto starts = [&number](const char* prefix) { return number.rfind(prefix, 0) == 0; };
  if (starts("4")) return "visa";
  if (starts("34") || starts("37")) return "amex";
  if (starts("5") || starts("2")) return "mastercard";
  if (starts("6011") || starts("65")) return "discover";
  if (starts("35")) return "jcb";
  if (starts("36") || starts("30") || starts("38")) return "diners";
  if (starts("62")) return "unionpay";
  return "unknown";
}

}  // namespace

// Compares the whole string, so a listed number written with spaces falls through to "pays".
std::string behaviourOfCardNumber(const std::string& number) {
  if (number == "4000002500003155") return "bank_check";
  if (number == "4000002760003184") return "out_of_app";
  if (number == "4000000000000002") return "declined";
  if (number == "4000000000009995") return "insufficient_funds";
  return "pays";
}

// The number must have at least four characters: with fewer, the subtraction wraps round and
// substr throws. Brand, last digits and behaviour are worked out here because the full number
// isn't stored and they couldn't be derived later.
std::string addCardMethod(Store& store, const std::string& number, std::int64_t expMonth, std::int64_t expYear) {
  auto id = freshPaymentId(store, kMethodKind);
  std::string stripeId = "pm_" + std::to_string(id);
  store.putRecord(kMethodKind, id, std::nullopt,
                  Json{{"id", id},
                       {"stripe_id", stripeId},
                       {"type", "card"},
                       {"brand", brandOfPaymentCard(number)},
                       {"last4", number.substr(number.size() - 4)},
                       {"exp_month", expMonth},
                       {"exp_year", expYear},
                       {"behaviour", behaviourOfCardNumber(number)}});
  return stripeId;
}

std::string addWalletMethod(Store& store) {
  auto id = freshPaymentId(store, kMethodKind);
  std::string stripeId = "pm_" + std::to_string(id);
  store.putRecord(kMethodKind, id, std::nullopt,
                  Json{{"id", id},
                       {"stripe_id", stripeId},
                       {"type", "wallet"},
                       {"brand", "visa"},
                       {"last4", "4242"},
                       {"exp_month", 12},
                       {"exp_year", 2030},
                       {"behaviour", "pays"}});
  return stripeId;
}

std::optional<Json> method(Store& store, const std::string& stripeId) {
  return store.recordWith(kMethodKind, Store::Lookup::StripeId, stripeId);
}

// Makes room under the diner's limit, then stores the new intent. An empty paymentMethod starts it
// at "requires_payment_method", otherwise at "requires_confirmation". An orderId of 0 marks an
// intent without an order, as a top-up has.
Json addIntent(Store& store, std::int64_t customerId, std::int64_t amountPence, const std::string& paymentMethod,
               std::int64_t orderId, const std::string& kind, const std::optional<MadeElsewhere>& elsewhere) {
  // Customer 0 has no limit.
  if (customerId != 0) {
    // The ids are random: the oldest is the first made. Open intents never outnumber the limit, so this reads a
    // few whatever the diner's payments were.
    auto open = store.selectRecords("SELECT body FROM records WHERE kind = 'payment_intent' AND parent = ? AND " +
                                        record_indexes::intentOpen() + " = 1 ORDER BY " +
                                        record_indexes::member("$.created_seq") + ", id",
                                    {customerId});
    // Cancels from the oldest until one place is free: were the limit 5 with 5 open, 5 - 0 >= 5
    // cancels the first and 5 - 1 >= 5 stops, leaving 4 and the new one. The subtraction is
    // unsigned, so the limit must be at least 1.
    for (std::size_t i = 0; open.size() - i >= kOpenIntentsPerDiner; ++i) {
      open[i]["status"] = "canceled";
      saveIntent(store, open[i]);
    }
  }
  auto id = freshPaymentId(store, kIntentKind);
  std::string stripeId = "pi_" + std::to_string(id);
  Json intent{{"id", id},
              {"stripe_id", stripeId},
              {"client_secret", stripeId + "_secret_" + randomHex(12)},
              {"customer_id", customerId},
              {"amount", amountPence},
              {"currency", "gbp"},
              {"status", paymentMethod.empty() ? "requires_payment_method" : "requires_confirmation"},
              {"payment_method", paymentMethod},
              {"order_id", orderId},
              {"kind", kind},
              {"return_url", ""},
              {"created_seq", std::chrono::system_clock::now().time_since_epoch().count()}};
  // The outside service's id and secret replace the local ones, so lookups by either find this
  // record; the numeric "id" stays local and remains the store's key.
  if (elsewhere) {
    intent["stripe_id"] = elsewhere->stripeId;
    intent["client_secret"] = elsewhere->clientSecret;
    intent["outside"] = true;
  }
  store.putRecord(kIntentKind, id, customerId, intent);
  return intent;
}

// An empty secret is turned away before the lookup, so it can't match a record.
std::optional<Json> intentBySecret(Store& store, const std::string& clientSecret) {
  if (clientSecret.empty()) return std::nullopt;
  return store.recordWith(kIntentKind, Store::Lookup::ClientSecret, clientSecret);
}

// Another customer's intent gives the same empty result as one that doesn't exist.
std::optional<Json> intentOf(Store& store, std::int64_t customerId, const std::string& stripeId) {
  auto intent = store.recordWith(kIntentKind, Store::Lookup::StripeId, stripeId);
  if (!intent || intent->value("customer_id", std::int64_t{0}) != customerId) return std::nullopt;
  return intent;
}

// Ids are random, so this order is stable but says nothing of age. An orderId of 0 gathers the
// customer's intents made without an order.
std::vector<Json> intentsOfOrder(Store& store, std::int64_t customerId, std::int64_t orderId) {
  return store.selectRecords("SELECT body FROM records WHERE kind = 'payment_intent' AND parent = ? AND " +
                                 record_indexes::member("$.order_id") + " = ? ORDER BY id",
                             {customerId, orderId});
}

// Returns the text ids of the intents it canceled here, so that the caller can cancel them at an
// outside service too. Finished ones are left as they are.
std::vector<std::string> cancelOpenIntentsOfOrder(Store& store, std::int64_t customerId, std::int64_t orderId) {
  std::vector<std::string> canceled;
  for (auto& intent : intentsOfOrder(store, customerId, orderId)) {
    auto status = intent.value("status", "");
    if (status == "succeeded" || status == "canceled") continue;
    intent["status"] = "canceled";
    saveIntent(store, intent);
    canceled.push_back(intent.value("stripe_id", ""));
  }
  return canceled;
}

// Writes the whole body, so pass the complete record, not just the changed members; "id" or
// "customer_id" missing throws.
void saveIntent(Store& store, const Json& intent) {
  store.putRecord(kIntentKind, intent.at("id").get<std::int64_t>(), intent.at("customer_id").get<std::int64_t>(),
                  intent);
}

// Leaves out the customer, order and kind. "next_action" stays null unless the status is
// "requires_action"; then "check" chooses between a redirect to the bank's page, whose address
// carries the client secret, and a check inside the app.
Json publicIntent(const Json& intent, const std::string& baseUrl) {
  Json answer{{"id", intent["stripe_id"]},
              {"object", "payment_intent"},
              {"amount", intent["amount"]},
              {"currency", intent["currency"]},
              {"status", intent["status"]},
              {"client_secret", intent["client_secret"]},
              {"payment_method", intent["payment_method"]},
              {"next_action", nullptr}};
  if (intent["status"] == "requires_action") {
    if (intent.value("check", "") == "out_of_app")
      answer["next_action"] =
          Json{{"type", "redirect_to_url"},
               {"redirect_to_url",
                {{"url", baseUrl + "/payments/v1/bank_page/" + intent["stripe_id"].get<std::string>() +
                             "?client_secret=" + intent["client_secret"].get<std::string>()},
                 {"return_url", intent.value("return_url", "")}}}};
    else
      answer["next_action"] = Json{{"type", "bank_check"}};
  }
  return answer;
}

// A wallet method also answers with a "card" part, since addWalletMethod fills the same members.
// The stored behaviour isn't passed on.
Json publicMethod(const Json& method) {
  return Json{{"id", method["stripe_id"]},
              {"object", "payment_method"},
              {"type", method["type"]},
              {"card",
               {{"brand", method["brand"]},
                {"last4", method["last4"]},
                {"exp_month", method["exp_month"]},
                {"exp_year", method["exp_year"]}}}};
}

// An empty declineCode leaves the member out altogether instead of sending an empty string.
Json paymentError(const std::string& message, const std::string& code, const std::string& declineCode) {
  Json error{{"message", message}, {"code", code}};
  if (!declineCode.empty()) error["decline_code"] = declineCode;
  return Json{{"error", error}};
}

}  // namespace standin::payment_ledger
