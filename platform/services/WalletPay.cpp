/*
 * Runs one wallet payment from sheet to result. After the user authorises, a payment method is
 * created, the delegate supplies a client secret for it, and the intent is confirmed with both.
 * Failed steps, cancellation and success all end in complete, which tells the delegate. The
 * callbacks hold the context strongly, so it outlives its caller's pointer while a step is
 * pending.
 */
#include "platform/services/WalletPay.h"

#include "platform/foundation/Uuid.h"
#include "platform/services/PaymentAPIClient.h"

namespace platform::services {

PaymentRequest paymentRequest(std::string merchantIdentifier, std::string country, std::string currency) {
  PaymentRequest request;
  request.merchantIdentifier = std::move(merchantIdentifier);
  request.countryCode = std::move(country);
  request.currencyCode = std::move(currency);
  return request;
}

std::shared_ptr<WalletPayContext> WalletPayContext::make(PaymentRequest request,
                                                         std::weak_ptr<WalletPayContextDelegate> delegate) {
  // Returns null when the device cannot pay or the last summary item is not above zero. Items of
  // 12 and then 0 are refused, because only the last amount is checked.
  if (!PaymentAPIClient::deviceSupportsWalletPay()) return nullptr;
  if (request.paymentSummaryItems.empty() || !(request.paymentSummaryItems.back().amount > 0)) return nullptr;
  return std::shared_ptr<WalletPayContext>(new WalletPayContext(std::move(request), std::move(delegate)));
}

void WalletPayContext::presentApplePay(WalletPaySheetPresenter& presenter) {
  // The flag is never reset, so a context shows its sheet once and a new attempt needs a new
  // context.
  if (presented_) return;
  presented_ = true;
  auto self = shared_from_this();
  presenter.presentSheet(request_, [self](bool authorised) {
    if (!authorised) return self->complete(WalletPayStatus::userCancellation, std::nullopt);
    self->authorised();
  });
}

void WalletPayContext::authorised() {
  auto self = shared_from_this();
  // The sheet reports only yes or no, so a fresh token is made here for each authorisation.
  auto token = "tok_wallet_" + platform::foundation::Uuid::random().text();
  PaymentAPIClient::shared().createWalletPaymentMethod(
      token, [self](std::optional<PaymentMethod> method, std::optional<PaymentError> error) {
        if (!method) return self->complete(WalletPayStatus::error, error);
        auto delegate = self->delegate_.lock();
        // Without a delegate nobody can supply the secret, so the flow stops before the intent is
        // confirmed.
        if (!delegate) return;
        delegate->didCreatePaymentMethod(
            *method, [self, method = *method](std::optional<std::string> secret, std::optional<PaymentError> error) {
              if (error || !secret) return self->complete(WalletPayStatus::error, error);
              self->confirm(method, *secret);
            });
      });
}

void WalletPayContext::confirm(const PaymentMethod& method, const std::string& clientSecret) {
  auto self = shared_from_this();
  PaymentIntentParams params(clientSecret);
  params.paymentMethodId = method.stripeId;
  PaymentAPIClient::shared().confirmPaymentIntent(
      params, [self](std::optional<PaymentIntent> intent, std::optional<PaymentError> error) {
        if (error) return self->complete(WalletPayStatus::error, error);
        // Any status but succeeded counts as an error, since this flow has no further step to
        // offer.
        if (!intent || intent->status != PaymentIntentStatus::succeeded)
          return self->complete(WalletPayStatus::error, PaymentError{"The payment could not be finished.",
                                                                     "payment_intent_unexpected_state", ""});
        self->complete(WalletPayStatus::success, std::nullopt);
      });
}

void WalletPayContext::complete(WalletPayStatus status, std::optional<PaymentError> error) {
  if (auto delegate = delegate_.lock()) delegate->didCompleteWith(status, std::move(error));
}

}  // namespace platform::services
