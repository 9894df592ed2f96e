/*
 * Plays a payment service from two maps, methods by id and intents by client secret, under one
 * mutex. A test adds an intent, creates a method whose outcome is fixed by its card number, and
 * confirms the two together; an intent left waiting for a check is settled by answerBankCheck().
 * Each service call first passes takeFailure(), which logs it and hands over an error set by
 * failNext(). Completions run on the calling thread after the mutex is released.
 */
#include "platform/services/ScriptedPaymentBackend.h"

#include "platform/services/CardNumberRules.h"

namespace platform::services {

std::string ScriptedPaymentBackend::addIntent(std::int64_t amount, std::optional<std::string> paymentMethodId) {
  std::lock_guard lock(mutex_);
  PaymentIntent intent;
  // Intents and methods share the counter: after a first intent pi_scripted1, the next method made
  // is pm_scripted2.
  intent.stripeId = "pi_scripted" + std::to_string(next_++);
  intent.clientSecret = intent.stripeId + "_secret_test";
  intent.amount = amount;
  intent.currency = "gbp";
  intent.paymentMethodId = paymentMethodId.value_or("");
  // The method id is not looked up here; an unknown one is refused at confirmation.
  intent.status =
      paymentMethodId ? PaymentIntentStatus::requiresConfirmation : PaymentIntentStatus::requiresPaymentMethod;
  intents_[intent.clientSecret] = intent;
  return intent.clientSecret;
}

void ScriptedPaymentBackend::failNext(PaymentError error) {
  std::lock_guard lock(mutex_);
  // Holds one error only: a second failNext() before any call replaces the first.
  failure_ = std::move(error);
}

std::optional<PaymentIntent> ScriptedPaymentBackend::intent(const std::string& clientSecret) const {
  std::lock_guard lock(mutex_);
  auto found = intents_.find(clientSecret);
  if (found == intents_.end()) return std::nullopt;
  return found->second;
}

std::vector<std::string> ScriptedPaymentBackend::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<std::string> ScriptedPaymentBackend::keys() const {
  std::lock_guard lock(mutex_);
  return keys_;
}

// The caller must hold mutex_. The call and its key are logged even when it is about to fail, so
// calls() and keys() stay the same length.
std::optional<PaymentError> ScriptedPaymentBackend::takeFailure(const std::string& call, const std::string& key) {
  calls_.push_back(call);
  keys_.push_back(key);
  auto failure = std::move(failure_);
  // Moving from an optional leaves it engaged, so without this reset every later call would fail
  // too.
  failure_.reset();
  return failure;
}

void ScriptedPaymentBackend::createCardPaymentMethod(const std::string& publishableKey, const CardParams& card,
                                                     MethodCompletion completion) {
  std::unique_lock lock(mutex_);
  if (auto failure = takeFailure("card_method", publishableKey)) {
    // The mutex is not recursive: a completion that calls back into this backend would deadlock if
    // it were still held.
    lock.unlock();
    return completion(std::nullopt, failure);
  }
  // A refused card stores no method and uses up no number.
  if (auto refusal = cardRefusal(card)) {
    lock.unlock();
    return completion(std::nullopt, refusal);
  }
  Method made;
  made.method.stripeId = "pm_scripted" + std::to_string(next_++);
  made.method.type = "card";
  // Keeps the last four digits, 3155 for 4000002500003155. With fewer than four digits the
  // subtraction would wrap and substr would throw, so this line relies on the refusal check above.
  made.method.card = {brandOfNumber(card.number), card.number.substr(card.number.size() - 4), card.expMonth,
                      card.expYear};
  // The outcome is only stored here and acts at confirmation, so a card that will be declined
  // still gets a payment method.
  switch (testCardBehaviour(card.number)) {
    case TestCardBehaviour::bankCheck:
      made.outcome = Outcome::bankCheck;
      break;
    case TestCardBehaviour::outOfAppCheck:
      made.outcome = Outcome::outOfApp;
      break;
    case TestCardBehaviour::declined:
      made.outcome = Outcome::declined;
      break;
    case TestCardBehaviour::insufficientFunds:
      made.outcome = Outcome::insufficientFunds;
      break;
    case TestCardBehaviour::pays:
      made.outcome = Outcome::pays;
      break;
  }
  methods_[made.method.stripeId] = made;
  auto method = made.method;
  lock.unlock();
  completion(method, std::nullopt);
}

// The wallet token is ignored: each wallet method carries the same Visa details and pays.
void ScriptedPaymentBackend::createWalletPaymentMethod(const std::string& publishableKey, const std::string&,
                                                       MethodCompletion completion) {
  std::unique_lock lock(mutex_);
  if (auto failure = takeFailure("wallet_method", publishableKey)) {
    lock.unlock();
    return completion(std::nullopt, failure);
  }
  Method made;
  made.method.stripeId = "pm_scripted" + std::to_string(next_++);
  made.method.type = "wallet";
  made.method.card = {CardBrand::visa, "4242", 12, 2030};
  made.outcome = Outcome::pays;
  methods_[made.method.stripeId] = made;
  auto method = made.method;
  lock.unlock();
  completion(method, std::nullopt);
}

void ScriptedPaymentBackend::confirmPaymentIntent(const std::string& publishableKey, const PaymentIntentParams& params,
                                                  IntentCompletion completion) {
  std::unique_lock lock(mutex_);
  auto failure = takeFailure("confirm", publishableKey);
  auto found = intents_.find(params.clientSecret);
  // An error set by failNext() goes before this check, and found may then be the end iterator; it
  // is only followed while failure is empty.
  if (!failure && found == intents_.end()) failure = PaymentError{"No such payment intent.", "resource_missing", ""};
  if (!failure) {
    auto& intent = found->second;
    // The method given replaces the intent's own and stays there even if the payment is then
    // declined.
    if (params.paymentMethodId) intent.paymentMethodId = *params.paymentMethodId;
    auto method = methods_.find(intent.paymentMethodId);
    if (method == methods_.end()) {
      failure = PaymentError{"The payment intent has no payment method.", "payment_intent_unexpected_state", ""};
    } else if (intent.status == PaymentIntentStatus::succeeded) {
      failure = PaymentError{"The payment intent has already succeeded.", "payment_intent_unexpected_state", ""};
    } else {
      // A method that pays settles the intent at once, while both checks leave it in
      // requiresAction. The two declines put it back to requiresPaymentMethod, so it can be
      // confirmed again with another method.
      switch (method->second.outcome) {
        case Outcome::pays:
          intent.status = PaymentIntentStatus::succeeded;
          break;
        case Outcome::bankCheck:
          intent.status = PaymentIntentStatus::requiresAction;
          intent.nextAction = {NextAction::Kind::bankCheck, ""};
          break;
        case Outcome::outOfApp:
          intent.status = PaymentIntentStatus::requiresAction;
          intent.nextAction = {NextAction::Kind::outOfApp, "https://bank.example/check/" + intent.stripeId};
          break;
        case Outcome::declined:
          intent.status = PaymentIntentStatus::requiresPaymentMethod;
          failure = PaymentError{"Your card was declined.", "card_declined", "generic_decline"};
          break;
        case Outcome::insufficientFunds:
          intent.status = PaymentIntentStatus::requiresPaymentMethod;
          failure = PaymentError{"Your card has insufficient funds.", "card_declined", "insufficient_funds"};
          break;
      }
    }
  }
  std::optional<PaymentIntent> answer;
  // Copied while the lock is held. After a decline the caller gets only the error; the changed
  // status shows through intent() or retrievePaymentIntent().
  if (!failure) answer = found->second;
  lock.unlock();
  completion(answer, failure);
}

// Reads the intent without changing it, so a test can poll it while a check is pending.
void ScriptedPaymentBackend::retrievePaymentIntent(const std::string& publishableKey, const std::string& clientSecret,
                                                   IntentCompletion completion) {
  std::unique_lock lock(mutex_);
  auto failure = takeFailure("retrieve", publishableKey);
  auto found = intents_.find(clientSecret);
  if (!failure && found == intents_.end()) failure = PaymentError{"No such payment intent.", "resource_missing", ""};
  std::optional<PaymentIntent> answer;
  if (!failure) answer = found->second;
  lock.unlock();
  completion(answer, failure);
}

void ScriptedPaymentBackend::answerBankCheck(const std::string& publishableKey, const std::string& clientSecret,
                                             bool approved, IntentCompletion completion) {
  std::unique_lock lock(mutex_);
  auto failure = takeFailure("bank_check", publishableKey);
  auto found = intents_.find(clientSecret);
  // The order matters: the status is read only once the intent is known to exist. Only the status
  // is tested, so a check outside the app can be answered here as well.
  if (!failure && (found == intents_.end() || found->second.status != PaymentIntentStatus::requiresAction))
    failure = PaymentError{"The payment intent waits for no check.", "payment_intent_unexpected_state", ""};
  std::optional<PaymentIntent> answer;
  if (!failure) {
    // A refused check is not an error: the completion gets the intent, back in
    // requiresPaymentMethod and with no next action.
    found->second.status = approved ? PaymentIntentStatus::succeeded : PaymentIntentStatus::requiresPaymentMethod;
    found->second.nextAction = {};
    answer = found->second;
  }
  lock.unlock();
  completion(answer, failure);
}

}  // namespace platform::services
