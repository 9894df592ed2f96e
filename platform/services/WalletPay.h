#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PaymentTypes.h"

namespace platform::services {

struct PaymentSummaryItem {
  std::string label;
  double amount = 0;  // pounds
};

struct PaymentRequest {
  std::string merchantIdentifier;
  std::string countryCode;
  std::string currencyCode;
  std::vector<PaymentSummaryItem> paymentSummaryItems;  // the last one is the total
};

// The wallet-pay request the app makes: its merchant, country "GB" and currency "GBP".
PaymentRequest paymentRequest(std::string merchantIdentifier, std::string country, std::string currency);

enum class WalletPayStatus { success, error, userCancellation };

// Shows the authorisation sheet of a request (drawn by the UI layer) and tells, once, whether the diner
// authorised it.
class WalletPaySheetPresenter {
public:
  virtual ~WalletPaySheetPresenter() = default;
  virtual void presentSheet(const PaymentRequest& request, std::function<void(bool authorised)> answer) = 0;
};

// The screen that runs a wallet payment. Called on the main queue.
class WalletPayContextDelegate {
public:
  using ClientSecretCompletion =
      std::function<void(std::optional<std::string> clientSecret, std::optional<PaymentError> error)>;
  virtual ~WalletPayContextDelegate() = default;
  // The diner authorised the payment and its payment method exists: give the intent's client secret.
  virtual void didCreatePaymentMethod(const PaymentMethod& method, ClientSecretCompletion completion) = 0;
  virtual void didCompleteWith(WalletPayStatus status, std::optional<PaymentError> error) = 0;
};

// One wallet payment: sheet, payment method, the delegate's intent, confirmation, completion. The context
// keeps itself alive until the delegate has heard the end; a delegate gone by then hears nothing.
class WalletPayContext : public std::enable_shared_from_this<WalletPayContext> {
public:
  // Nothing when the request cannot be paid this way: the device cannot pay with its wallet, the
  // request has no summary items, or its total is not above 0.
  static std::shared_ptr<WalletPayContext> make(PaymentRequest request,
                                                std::weak_ptr<WalletPayContextDelegate> delegate);

  void presentApplePay(WalletPaySheetPresenter& presenter);
  const PaymentRequest& request() const { return request_; }

private:
  WalletPayContext(PaymentRequest request, std::weak_ptr<WalletPayContextDelegate> delegate)
      : request_(std::move(request)), delegate_(std::move(delegate)) {}
  void authorised();
  void confirm(const PaymentMethod& method, const std::string& clientSecret);
  void complete(WalletPayStatus status, std::optional<PaymentError> error);

  PaymentRequest request_;
  std::weak_ptr<WalletPayContextDelegate> delegate_;
  bool presented_ = false;
};

}  // namespace platform::services
