#pragma once

#include "service/DataLock.h"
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
// In test mode also: POST /test-mode/payments/intent  amount (pence, up to 9999), payment_method? -> the intent.
// A card's number and CVC are checked and dropped: only the brand, last four digits and expiry stay.
// Each call's changes are written in one transaction.
void installPaymentEndpoints(httplib::Server& server, ServiceContext& context, DataLock& dataLock);

}  // namespace standin
