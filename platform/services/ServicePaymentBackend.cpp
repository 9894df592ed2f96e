/*
 * Sends payment requests as form-encoded HTTP calls and turns the JSON answers into payment
 * methods, intents or errors. Each public call builds its list of fields and hands it to send,
 * directly for payment methods and through sendForIntent for intents. send picks query or body,
 * adds the key and sorts failures from answers, and the callback above it reads the JSON into its
 * type. A completion gets either a value or an error, never both. The object's own state is the
 * root and the session, both set up in the constructor.
 */
#include "platform/services/ServicePaymentBackend.h"

#include "platform/foundation/Url.h"
#include "platform/net/JsonBody.h"
#include "platform/net/URLSession.h"
#include "platform/services/PaymentJson.h"

namespace platform::services {

using platform::foundation::Json;

namespace {

// Used twice, as the session's default and on each request that send builds, so the two stay
// equal.
constexpr platform::net::TimeInterval kPaymentTimeout = 60;

// Joins the fields in the order given, with names encoded as well as values because names such as
// card[number] hold reserved characters. The fields a=1 and b=2 give "a=1&b=2", and an empty list
// gives an empty text, which send relies on to leave out the "?".
std::string paymentFormBody(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += platform::foundation::formUrlEncode(name) + "=" + platform::foundation::formUrlEncode(value);
  }
  return body;
}

// The intent's id is taken from the client secret, so callers need to pass only the secret. It is
// encoded as one path segment, so a slash in it cannot change which endpoint is reached. The
// result has no trailing slash, and callers append "/confirm" or "/bank_check".
std::string intentPath(const std::string& clientSecret) {
  return "/payments/v1/payment_intents/" +
         platform::foundation::percentEncodePathSegment(intentIdOfClientSecret(clientSecret));
}

}  // namespace

// Trailing slashes are dropped because the paths in this class begin with one; a root ending in
// "//" loses both, and an empty root stays empty.
ServicePaymentBackend::ServicePaymentBackend(std::string root) : root_(std::move(root)) {
  while (!root_.empty() && root_.back() == '/') root_.pop_back();
  platform::net::URLSessionConfiguration configuration;
  configuration.timeoutIntervalForRequest = kPaymentTimeout;
  configuration.delegateQueueLabel = "PaymentClient.session";
  session_ = std::make_unique<platform::net::URLSession>(configuration);
}

// Defined here rather than in the header because unique_ptr needs the complete URLSession type to
// destroy it, and the header only declares that class.
ServicePaymentBackend::~ServicePaymentBackend() = default;

// Calls done with an error alone or with the parsed body alone, so a callback that has seen no
// error may dereference the JSON. The body may still have an unexpected shape, which is for the
// callback to check.
void ServicePaymentBackend::send(const std::string& method, const std::string& path, const std::string& publishableKey,
                                 const Fields& fields,
                                 std::function<void(std::optional<Json>, std::optional<PaymentError>)> done) {
  std::string url = root_ + path;
  auto body = paymentFormBody(fields);
  // GET carries its fields in the query and has no body. Other methods send the same encoded text
  // as the body, with the matching content type.
  if (method == "GET" && !body.empty()) url += "?" + body;
  platform::net::URLRequest request(url, platform::net::CachePolicy::reloadIgnoringLocalCacheData, kPaymentTimeout);
  request.setHTTPMethod(method);
  request.setValue("Bearer " + publishableKey, "Authorization");
  if (method != "GET") {
    request.setValue("application/x-www-form-urlencoded", "Content-Type");
    request.setHTTPBody(platform::net::Bytes(body.begin(), body.end()));
  }
  session_
      ->dataTask(std::move(request),
                 [done = std::move(done)](auto answer, auto response, auto error) {
                   if (error) return done(std::nullopt, PaymentError{error->localizedDescription(), "network", ""});
                   if (!response)
                     return done(std::nullopt, PaymentError{"The payment service did not answer.", "network", ""});
                   auto json = platform::net::jsonBody(answer);
                   // Only 200 counts as success, so even a 201 ends as an error. The service's own
                   // refusal is passed on when the body holds one; otherwise the status is
                   // reported, so a 503 without an error object gives "The payment service
                   // answered 503."
                   if (response->statusCode() != 200) {
                     auto refusal = paymentErrorFromJson(json);
                     return done(std::nullopt, refusal ? *refusal
                                                       : PaymentError{"The payment service answered " +
                                                                          std::to_string(response->statusCode()) + ".",
                                                                      "api_error", ""});
                   }
                   done(std::move(json), std::nullopt);
                 })
      ->resume();
}

// Adds the reading of an intent to send. Transport errors and refusals pass through unchanged,
// while a 200 whose body is not a readable intent becomes an api_error.
void ServicePaymentBackend::sendForIntent(const std::string& method, const std::string& path,
                                          const std::string& publishableKey, const Fields& fields,
                                          IntentCompletion completion) {
  send(method, path, publishableKey, fields,
       [completion = std::move(completion)](std::optional<Json> json, std::optional<PaymentError> error) {
         if (error) return completion(std::nullopt, error);
         auto intent = paymentIntentFromJson(*json);
         if (!intent)
           return completion(std::nullopt,
                             PaymentError{"The payment service's answer could not be read.", "api_error", ""});
         completion(intent, std::nullopt);
       });
}

// Month and year go out as plain decimal numbers without padding, so month 3 is sent as "3". A 200
// that cannot be read as a payment method is reported as an api_error.
void ServicePaymentBackend::createCardPaymentMethod(const std::string& publishableKey, const CardParams& card,
                                                    MethodCompletion completion) {
  Fields fields{{"type", "card"},
                {"card[number]", card.number},
                {"card[exp_month]", std::to_string(card.expMonth)},
                {"card[exp_year]", std::to_string(card.expYear)},
                {"card[cvc]", card.cvc}};
  send("POST", "/payments/v1/payment_methods", publishableKey, fields,
       [completion = std::move(completion)](std::optional<Json> json, std::optional<PaymentError> error) {
         if (error) return completion(std::nullopt, error);
         auto method = paymentMethodFromJson(*json);
         if (!method)
           return completion(std::nullopt,
                             PaymentError{"The payment service's answer could not be read.", "api_error", ""});
         completion(method, std::nullopt);
       });
}

// Uses the same endpoint and the same reading of the answer as the card version; the type field
// tells the service which of the two it gets.
void ServicePaymentBackend::createWalletPaymentMethod(const std::string& publishableKey, const std::string& walletToken,
                                                      MethodCompletion completion) {
  send("POST", "/payments/v1/payment_methods", publishableKey, {{"type", "wallet"}, {"wallet[token]", walletToken}},
       [completion = std::move(completion)](std::optional<Json> json, std::optional<PaymentError> error) {
         if (error) return completion(std::nullopt, error);
         auto method = paymentMethodFromJson(*json);
         if (!method)
           return completion(std::nullopt,
                             PaymentError{"The payment service's answer could not be read.", "api_error", ""});
         completion(method, std::nullopt);
       });
}

// The payment method and return address are left out when unset rather than sent as empty fields.
// The secret serves twice, giving the id in the path and going along as a field.
void ServicePaymentBackend::confirmPaymentIntent(const std::string& publishableKey, const PaymentIntentParams& params,
                                                 IntentCompletion completion) {
  Fields fields{{"client_secret", params.clientSecret}};
  if (params.paymentMethodId) fields.emplace_back("payment_method", *params.paymentMethodId);
  if (params.returnURL) fields.emplace_back("return_url", *params.returnURL);
  sendForIntent("POST", intentPath(params.clientSecret) + "/confirm", publishableKey, fields, std::move(completion));
}

// As this is a GET, send moves the client secret into the query string.
void ServicePaymentBackend::retrievePaymentIntent(const std::string& publishableKey, const std::string& clientSecret,
                                                  IntentCompletion completion) {
  sendForIntent("GET", intentPath(clientSecret), publishableKey, {{"client_secret", clientSecret}},
                std::move(completion));
}

// The answer is sent as a word, so true becomes "approve" and false "refuse"; the completion
// receives the intent as the service returns it afterwards.
void ServicePaymentBackend::answerBankCheck(const std::string& publishableKey, const std::string& clientSecret,
                                            bool approved, IntentCompletion completion) {
  sendForIntent("POST", intentPath(clientSecret) + "/bank_check", publishableKey,
                {{"client_secret", clientSecret}, {"answer", approved ? "approve" : "refuse"}}, std::move(completion));
}

}  // namespace platform::services
