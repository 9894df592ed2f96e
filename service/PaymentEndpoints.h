#pragma once

#include <string>

#include "service/DataLock.h"
#include "service/OutgoingCalls.h"
#include "service/ServiceContext.h"

namespace httplib {
class Server;
}

namespace standin {

// The stand-in payment service behind the app's payment client. Plain JSON, every call with
// "Authorization: Bearer <the build's publishable key>" (else 401); form bodies:
//   POST /payments/v1/payment_methods      type=card&card[number]&card[exp_month]&card[exp_year]&card[cvc]
//                                          | type=wallet&wallet[token]              -> the method
//   GET  /payments/v1/payment_intents/ID?client_secret=                              -> the intent
//   POST /payments/v1/payment_intents/ID/confirm     client_secret, payment_method?, return_url?
//   POST /payments/v1/payment_intents/ID/bank_check  client_secret, answer=approve|refuse
//   GET  /payments/v1/bank_page/ID?client_secret=&answer=approve|refuse  (the bank's page outside the app)
// An intent is known by its client secret alone, as at the real service; the ordering service makes
// intents for its customers (cards/payment-intent). Refusals: {"error": {"message", "code", "decline_code"}}.
// An ordering service (with "Authorization: Bearer <the secret key>") also:
//   POST /payments/v1/payment_intents         amount (pence), currency=gbp, payment_method?,
//                                             metadata[customer_id], metadata[order_id], metadata[kind]
//   GET  /payments/v1/payment_intents/ID      (no client secret)            -> the intent with its metadata
//   POST /payments/v1/payment_intents/ID/cancel
//   GET  /payments/v1/payment_methods/ID                                    -> the method with its "customer"
//   POST /payments/v1/payment_methods/ID/attach   customer                  (refused when another's)
//   POST /payments/v1/webhook_endpoints       url=http://127.0.0.1:PORT/... where its intents' news go
// Such an intent is the ordering service's to settle: when it succeeds, each address is sent
// {"type": "payment_intent.succeeded", "data": {"object": {"id"}}} before the call that paid it is answered
// (again from `calls` when the address did not take it), and reads the intent back to know more.
// In test mode also: POST /test-mode/payments/intent  amount (pence, up to 9999), payment_method? -> the intent.
// A card's number and CVC are checked and dropped: only the brand, last four digits and expiry stay.
// Each call's changes are written in one transaction.
void installPaymentEndpoints(httplib::Server& server, ServiceContext& context, DataLock& dataLock,
                             const std::string& secretKey, OutgoingCalls& calls);

}  // namespace standin
