// The wallet top-up: a payment intent from the service, its confirmation and next action with the payment
// client, then the credit recorded by the service.
#include "account/ProfileViewModelsRequests.h"
#include "app/UserViewModel.h"
#include "network/AppConstants.h"
#include "network/DictionaryHelpers.h"
#include "network/StoredKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/PaymentAPIClient.h"
#include "platform/services/sheets/PaymentSheets.h"
#include "platform/ui/uikit/Application.h"
#include "platform/ui/uikit/Window.h"

namespace yumbora {

using platform::foundation::Json;
using platform::services::PaymentHandlerActionStatus;

namespace {

// The bank's check of a top-up shows over the first window's screen; a bank page outside the app opens
// through the application. Nothing while no window shows a screen.
std::shared_ptr<platform::services::PaymentAuthenticationContext> topUpBankCheckContext() {
  namespace uikit = platform::ui::uikit;
  // The context keeps only a weak reference to the root controller, so a top-up in progress does
  // not keep a closed screen alive. An empty window list, a null first window and a window without
  // a root controller all end in null, which the caller must test.
  const auto& windows = uikit::Application::shared().windows();
  if (windows.empty() || !windows.front() || !windows.front()->rootViewController()) return nullptr;
  return std::make_shared<platform::services::BankCheckSheet>(
      windows.front()->rootViewController()->weak_from_this(),
      [](const std::string& url) { uikit::Application::shared().openURL(url); });
}

}  // namespace

// Starts the chain: payment intent, confirmation, next action, credit record. Each step runs in
// the callback of the one before it, and every way out passes through finishTopUp, which lets the
// next top-up start. The view model must be owned by a shared_ptr, because the callbacks hold it
// through shared_from_this.
void ProfileViewModels::addWalletCredit(const CardModel& card, double amount) {
  // topUpInFlight_ is the guard rather than inProgress, because inProgress drops to false between
  // steps while the top-up is still running. A second call is refused with a message and leaves
  // the first one's state alone.
  if (topUpInFlight_) {
    errorMessage = std::string(kTopUpInFlightMessage);
    showError = true;
    return;
  }
  topUpInFlight_ = true;
  Json parameters{{"amount", amount}, {"customer_id", storedCustomerId()}, {"stripe_token_id", card.stripeToken}};
  // The key is left out altogether for a card without a customer id, instead of being sent as an
  // empty string.
  if (!card.stripeCustomerId.empty()) parameters["stripe_customer_id"] = card.stripeCustomerId;
  parameters["service_type"] = "connect";
  inProgress = true;
  send<AnswerMessageModel>(AppConstants::paymentIntentURL(), HTTPMethod::POST, std::move(parameters), {},
                           [amount](ProfileViewModels& self, Reply<AnswerMessageModel> reply) {
                             self.onPaymentIntentResponse(amount, reply);
                           });
}

// The value under "payment_intent_id" is what the payment client takes as the client secret. If
// the answer has no JSON object, or no such value in it, the service's message is shown and the
// top-up ends before anything is confirmed.
void ProfileViewModels::onPaymentIntentResponse(double amount, const Reply<AnswerMessageModel>& reply) {
  inProgress = false;
  std::optional<std::string> clientSecret;
  if (reply.json && reply.json->is_object()) clientSecret = stringValue(*reply.json, "payment_intent_id");
  if (!clientSecret) {
    showFailure(reply.message);
    return finishTopUp();
  }
  // Without a screen to show the bank's check on, the payment could be taken but not finished: nothing
  // is charged then.
  paymentContext_ = topUpBankCheckContext();
  // The context is stored in the member before confirmation starts, since confirmWalletPayment
  // dereferences it later without testing it.
  if (!paymentContext_) return refuseTopUp(kCardDeclinedMessage);
  platform::services::PaymentAPIClient::shared().confirmPaymentIntent(
      platform::services::PaymentIntentParams(*clientSecret),
      [self = shared_from_this(), amount](std::optional<platform::services::PaymentIntent> intent,
                                          std::optional<platform::services::PaymentError> error) {
        // Moves the answer to the main queue, so the view model's state changes there whichever
        // thread the client calls back on. The strong self keeps the view model alive until then.
        platform::foundation::DispatchQueue::main().async(
            [self, amount, intent = std::move(intent), error = std::move(error)] {
              self->confirmWalletPayment(amount, intent, error);
            });
      });
}

// Turns the confirmed intent into the sum to record, then lets the payment handler carry out
// whatever step the bank still asks for. The intent counts in hundredths: 1250 becomes 12.5. An
// amount of 0 or less falls back to the sum the diner asked for.
void ProfileViewModels::confirmWalletPayment(double amount,
                                             const std::optional<platform::services::PaymentIntent>& intent,
                                             const std::optional<platform::services::PaymentError>& error) {
  if (error) {
    platform::foundation::logLine("intent confirm error: " + error->localizedDescription);
    return refuseTopUp(kCardDeclinedMessage);
  }
  if (!intent) {
    platform::foundation::logLine("payment intent not found.");
    return refuseTopUp(kCardDeclinedMessage);
  }
  // What the payment service charged, which the credit records.
  const double charged = intent->amount > 0 ? static_cast<double>(intent->amount) / 100.0 : amount;
  // The handler gets a reference to the context, so paymentContext_ has to stay set until the
  // status arrives; finishTopUp releases it after that. The intent's id travels in the callback
  // because the credit record needs it.
  platform::services::PaymentHandler::shared().handleNextAction(
      intent->clientSecret, *paymentContext_, kPaymentReturnURL,
      [self = shared_from_this(), charged, intentId = intent->stripeId](
          PaymentHandlerActionStatus status, std::optional<platform::services::PaymentIntent>,
          std::optional<platform::services::PaymentError>) {
        platform::foundation::DispatchQueue::main().async(
            [self, charged, intentId, status] { self->onWalletPaymentHandled(charged, intentId, status); });
      });
}

// Only a succeeded status leads to a credit record. Canceled and failed both end the top-up, with
// different messages.
void ProfileViewModels::onWalletPaymentHandled(double chargedAmount, const std::string& intentId,
                                               PaymentHandlerActionStatus status) {
  inProgress = false;
  switch (status) {
    case PaymentHandlerActionStatus::succeeded:
      platform::foundation::logLine("success");
      if (intentId.empty()) return finishTopUp();
      return recordWalletCredit(chargedAmount, intentId);
    case PaymentHandlerActionStatus::canceled:
      platform::foundation::logLine("cancel");
      return refuseTopUp(kPaymentFailedMessage);
    case PaymentHandlerActionStatus::failed:
      platform::foundation::logLine("failed");
      return refuseTopUp(kCardDeclinedMessage);
  }
  // Reached only with a status that none of the cases names; it ends the top-up too, so the
  // in-flight flag cannot stay set.
  refuseTopUp(kPaymentFailedMessage);
}

// Posts the charged sum as a "Credited" entry, with the intent id that ties it to the payment.
// inProgress goes up again here because onWalletPaymentHandled has just cleared it.
void ProfileViewModels::recordWalletCredit(double chargedAmount, const std::string& intentId) {
  Json parameters{{"customer_id", storedCustomerId()}, {"purpose", "Money added in wallet"},
                  {"transaction_type", "Credited"},    {"transaction_details", ""},
                  {"amount", chargedAmount},           {"payment_intent_id", intentId}};
  inProgress = true;
  send<std::shared_ptr<WalletModel>>(AppConstants::apiBase() + "wallet-history/", HTTPMethod::POST,
                                     std::move(parameters), {},
                                     [](ProfileViewModels& self, Reply<std::shared_ptr<WalletModel>> reply) {
                                       self.inProgress = false;
                                       if (reply.record) {
                                         // The profile is fetched again only for a signed-in diner
                                         // and while a shared user view model exists; the history
                                         // below is updated either way.
                                         if (platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin))
                                           if (auto holder = UserViewModel::shared())
                                             holder->refreshProfileInBackground();
                                         self.selectedAmount = std::string();
                                         // The list is copied, changed and assigned back as a
                                         // whole. The new entry goes in front, so it shows first
                                         // without another fetch.
                                         auto history = *self.arrHistory;
                                         history.insert(history.begin(), *reply.record);
                                         self.arrHistory = std::move(history);
                                       } else {
                                         self.showFailure(reply.message);
                                       }
                                       self.finishTopUp();
                                     });
}

// Ends a top-up with a message for the diner. The text is set before the flag that shows it.
void ProfileViewModels::refuseTopUp(const std::string& message) {
  inProgress = false;
  errorMessage = message;
  showError = true;
  finishTopUp();
}

// Must run on every path that ends a top-up: while the flag stays set, addWalletCredit refuses
// each new attempt.
void ProfileViewModels::finishTopUp() {
  topUpInFlight_ = false;
  paymentContext_.reset();
}

}  // namespace yumbora
