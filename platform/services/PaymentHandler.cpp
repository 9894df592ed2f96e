/*
 * Carries a payment intent from "requires action" to a final status for the caller.
 * `handleNextAction` fetches the intent and either finishes at once, presents the bank's check in
 * the app, or opens the bank's page and parks the completion under the return URL.
 * `handleURLCallback` later picks that completion up by the same URL and fetches the intent again.
 * Apart from a cancelled in-app check, the routes end in `finishFrom`, which turns the intent's
 * status into the handler's result. The parked entries are guarded by `mutex_`, which is never
 * held while outside code is called.
 */
#include "platform/services/PaymentHandler.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/services/PaymentAPIClient.h"
#include "platform/services/URLCallbackRouter.h"

namespace platform::services {

using platform::foundation::DispatchQueue;

namespace {

// Reported only when the intent asks for a new payment method after a check; other unfinished
// states give `kUnfinished`.
const PaymentError kRefused{"The bank did not approve the payment.", "payment_intent_authentication_failure", ""};
const PaymentError kUnfinished{"The payment could not be finished.", "payment_intent_unexpected_state", ""};

// The return URL itself, without a query the bank's page may add.
std::string withoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }

}  // namespace

PaymentHandler& PaymentHandler::shared() {
  static PaymentHandler handler;
  return handler;
}

// Registration happens when `shared()` first runs, so that call has to come before a return URL
// can reach this handler through the router.
PaymentHandler::PaymentHandler() {
  URLCallbackRouter::shared().setPaymentHandler([this](const std::string& url) { return handleURLCallback(url); });
}

void PaymentHandler::handleNextAction(const std::string& clientSecret, PaymentAuthenticationContext& context,
                                      const std::string& returnURL, Completion completion) {
  PaymentAPIClient::shared().retrievePaymentIntent(
      clientSecret, [this, clientSecret, &context, returnURL, completion = std::move(completion)](
                        std::optional<PaymentIntent> intent, std::optional<PaymentError> error) {
        // An intent that needs no action is finished here with `afterCheck` false, so one still
        // wanting a payment method is not blamed on the bank.
        if (!intent || intent->status != PaymentIntentStatus::requiresAction)
          return finishFrom(clientSecret, intent, error, false, completion);
        if (intent->nextAction.kind == NextAction::Kind::outOfApp) {
          {
            // Park the completion before opening the page, or a quick return would find nothing
            // waiting. The lock ends before `openOutsideApp`, since a return handled inside that
            // call would lock the same non-recursive mutex.
            std::lock_guard lock(mutex_);
            waitingForReturn_[withoutQuery(returnURL)] = Waiting{clientSecret, completion};
          }
          context.openOutsideApp(intent->nextAction.url);
          return;
        }
        presentBankCheck(*intent, context, completion);
      });
}

void PaymentHandler::presentBankCheck(const PaymentIntent& intent, PaymentAuthenticationContext& context,
                                      Completion completion) {
  BankCheckPrompt prompt{intent.stripeId, intent.amount, intent.currency, ""};
  auto secret = intent.clientSecret;
  // Shared through a pointer because the answer callback may be copied, and the copies must see
  // the same flag.
  auto answered = std::make_shared<bool>(false);
  context.presentBankCheck(prompt, [this, secret, completion, answered](BankCheckAnswer answer) {
    if (*answered) return;  // one answer per check
    *answered = true;
    if (answer == BankCheckAnswer::cancel) {
      // Cancelling asks the service nothing, so this path has to post to the main queue itself;
      // the others get there through the client.
      DispatchQueue::main().async(
          [completion] { completion(PaymentHandlerActionStatus::canceled, std::nullopt, std::nullopt); });
      return;
    }
    PaymentAPIClient::shared().answerBankCheck(
        secret, answer == BankCheckAnswer::approve,
        [this, secret, completion](std::optional<PaymentIntent> intent, std::optional<PaymentError> error) {
          finishFrom(secret, intent, error, true, completion);
        });
  });
}

// The order matters: an error wins over any intent that came with it, and a missing intent is
// ruled out before its status is read.
void PaymentHandler::finishFrom(const std::string&, const std::optional<PaymentIntent>& intent,
                                const std::optional<PaymentError>& error, bool afterCheck, Completion completion) {
  if (error) return completion(PaymentHandlerActionStatus::failed, intent, error);
  if (!intent) return completion(PaymentHandlerActionStatus::failed, std::nullopt, kUnfinished);
  switch (intent->status) {
    case PaymentIntentStatus::succeeded:
    // A payment still processing counts as succeeded: nothing is left for the diner to do.
    case PaymentIntentStatus::processing:
      return completion(PaymentHandlerActionStatus::succeeded, intent, std::nullopt);
    case PaymentIntentStatus::requiresAction:
      // The diner came back without finishing the bank's page.
      return completion(PaymentHandlerActionStatus::canceled, intent, std::nullopt);
    case PaymentIntentStatus::requiresPaymentMethod:
      return completion(PaymentHandlerActionStatus::failed, intent, afterCheck ? kRefused : kUnfinished);
    default:
      return completion(PaymentHandlerActionStatus::failed, intent, kUnfinished);
  }
}

bool PaymentHandler::handleURLCallback(const std::string& url) {
  Waiting waiting;
  {
    std::lock_guard lock(mutex_);
    auto found = waitingForReturn_.find(withoutQuery(url));
    if (found == waitingForReturn_.end()) return false;
    waiting = std::move(found->second);
    waitingForReturn_.erase(found);
  }
  // The return URL says only that the diner is back; the outcome comes from the intent's status,
  // fetched afresh. True is returned before that answer arrives.
  PaymentAPIClient::shared().retrievePaymentIntent(
      waiting.clientSecret, [this, waiting](std::optional<PaymentIntent> intent, std::optional<PaymentError> error) {
        finishFrom(waiting.clientSecret, intent, error, true, waiting.completion);
      });
  return true;
}

}  // namespace platform::services
