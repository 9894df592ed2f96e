/*
 * Takes an order from the tap on the button to a finished or failed payment. The tap checks the
 * missing choices, then the view model places the order and its outcome goes to
 * processOrderPayment, which follows the Apple Pay path, the card path or neither. Both payment
 * paths end in a result handler that clears paying_, so another attempt can start. placedOrder_
 * holds the order in between, until finishPlacedOrder hands it to orderPlacedAction.
 */
#include <cmath>
#include <cstdio>

#include "basket/BasketSheets.h"
#include "basket/CheckOutVC.h"
#include "platform/foundation/Log.h"
#include "platform/services/PaymentAPIClient.h"
#include "platform/services/sheets/PaymentSheets.h"
#include "ui/AppLoaderView.h"

namespace yumbora {

namespace uikit = platform::ui::uikit;
namespace services = platform::services;
using platform::foundation::logLine;

namespace {

// The amount with exactly two decimals, as the wallet-pay summary carries it.
double twoDecimalAmount(double amount) {
  // Printing and reading back does the rounding: 12.346 becomes the text "12.35", then the number
  // 12.35. Text that does not parse right to its end gives 0.
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", amount);
  char* end = nullptr;
  const double parsed = std::strtod(text, &end);
  return end && *end == '\0' ? parsed : 0;
}

}  // namespace

// While paying_ is set, further taps do nothing, so a double tap places one order. It is set only
// after the checks, so leaving to pick an address or a method does not lock the button.
void CheckOutVC::btnPlaceOrderAction(uikit::Control&) {
  if (paying_) return;
  if (viewModel->isDeliverySelected) {
    if (!viewModel->address) {
      openAddressPicker();
      return;
    }
    if (!viewModel->selectedPaymentMethod) {
      openPaymentMethodSheet("", CardModel{});
      return;
    }
  } else {
    if (!viewModel->selectedPaymentMethod) {
      openPaymentMethodSheet("", CardModel{});
      return;
    }
    btnBack->setEnabled(false);
  }
  AppLoaderView::showLoader(view(), false, false, std::nullopt);
  paying_ = true;
  // The engine keeps the answer's handler after the answer: it holds this screen only weakly.
  std::weak_ptr<CheckOutVC> screen = self();
  // Otherwise an order kept from an earlier failed payment could be reported by finishPlacedOrder
  // in place of this one.
  placedOrder_.reset();
  viewModel->placeOrder([screen](const CartManager::OrderOutcome& outcome) {
    if (auto shown = screen.lock()) shown->processOrderOutcome(outcome);
  });
}

// A refusal without text must not go on to processOrderPayment: there an empty message, with no
// secret and no Apple Pay, means the order is complete. It takes the last branch instead, which
// just unlocks the screen.
void CheckOutVC::processOrderOutcome(const CartManager::OrderOutcome& outcome) {
  using Step = CartManager::OrderOutcome::Step;
  if (outcome.step == Step::placed) {
    placedOrder_ = outcome.order;
    processOrderPayment("", outcome.clientSecret, outcome.applePay);
    return;
  }
  if (outcome.step == Step::refused && !outcome.message.empty()) {
    processOrderPayment(outcome.message, "", false);
    return;
  }
  // The diner verifies first (the engine opens the verification), or there was nothing to place: the screen
  // comes back to life.
  paying_ = false;
  AppLoaderView::hideLoader(view());
  enableButtons();
}

// placedOrder_ is cleared before the callback runs, so nothing started from the callback meets the
// old order. Without a stored order the view model's orderData stands in; with neither, nothing is
// reported.
void CheckOutVC::finishPlacedOrder() {
  const auto order = placedOrder_ ? placedOrder_ : viewModel->orderData;
  placedOrder_.reset();
  if (order && orderPlacedAction) orderPlacedAction(*order);
}

// The arguments are tried in turn: applePay, a non-empty clientSecret, then message. When none
// applies, the order is complete with nothing left to pay here. On the first two paths paying_
// stays true until the result arrives.
void CheckOutVC::processOrderPayment(const std::string& message, const std::string& clientSecret, bool applePay) {
  btnPlaceOrder->setEnabled(false);
  AppLoaderView::hideLoader(view());
  if (applePay) {
    auto request = services::paymentRequest("merchant.com.Tesoma", "GB", "GBP");
    request.paymentSummaryItems.push_back({"Yumbora", twoDecimalAmount(viewModel->grandTotalWithCharity)});
    // The aliasing shared_ptr shares the screen's ownership but points at its delegate base, so
    // the weak pointer made from it expires together with the screen.
    walletContext_ = services::WalletPayContext::make(
        request, std::weak_ptr<services::WalletPayContextDelegate>(
                     std::shared_ptr<services::WalletPayContextDelegate>(shared_from_this(), this)));
    // Without a context nothing is presented and no result will follow, so the lock is released
    // here.
    if (!walletContext_) {
      paying_ = false;
      enableButtons();
      alert("There is a problem with your Apple Pay configuration.");
      return;
    }
    walletSheet_ = std::make_unique<services::WalletPaySheet>(weak_from_this());
    walletContext_->presentApplePay(*walletSheet_);
    return;
  }
  if (!clientSecret.empty()) {
    std::weak_ptr<ViewController> weak = weak_from_this();
    services::PaymentIntentParams confirmation(clientSecret);
    confirmation.returnURL = services::PaymentHandler::kReturnURL;
    // The intent is confirmed once; what it still needs afterwards (the bank's check) follows.
    services::PaymentAPIClient::shared().confirmPaymentIntent(
        confirmation, [weak, clientSecret](std::optional<services::PaymentIntent> intent,
                                           std::optional<services::PaymentError> error) {
          auto alive = std::dynamic_pointer_cast<CheckOutVC>(weak.lock());
          if (!alive) return;
          // A missing intent goes through the same handler as a failed bank check, which also
          // releases paying_.
          if (!intent) {
            logLine(error ? error->localizedDescription : "");
            alive->handleCardPaymentResult(services::PaymentHandlerActionStatus::failed);
            return;
          }
          // Held in a member because the sheet is passed by reference and may be needed after this
          // lambda returns.
          alive->bankCheck_ = std::make_unique<services::BankCheckSheet>(weak);
          services::PaymentHandler::shared().handleNextAction(
              clientSecret, *alive->bankCheck_, services::PaymentHandler::kReturnURL,
              [weak](services::PaymentHandlerActionStatus status, auto, auto) {
                if (auto screen = std::dynamic_pointer_cast<CheckOutVC>(weak.lock()))
                  screen->handleCardPaymentResult(status);
              });
        });
    return;
  }
  paying_ = false;
  if (!message.empty()) {
    enableButtons();
    alert(message);
    return;
  }
  viewModel->totalCartCount.set(0);
  finishPlacedOrder();
}

void CheckOutVC::handleCardPaymentResult(services::PaymentHandlerActionStatus status) {
  paying_ = false;
  switch (status) {
    case services::PaymentHandlerActionStatus::succeeded:
      finishPlacedOrder();
      return;
    case services::PaymentHandlerActionStatus::failed:
      alert("Your card has declined, please use another card or try again.");
      enableButtons();
      return;
    case services::PaymentHandlerActionStatus::canceled:
      enableButtons();
      alert("Payment failed!");
      return;
  }
}

// The completion is called even when the screen has gone; only hiding the loader needs the screen.
// It receives either the secret or an error, with the other left empty.
void CheckOutVC::didCreatePaymentMethod(const services::PaymentMethod&, ClientSecretCompletion completion) {
  AppLoaderView::showLoader(view(), false, false, std::nullopt);
  std::weak_ptr<ViewController> weak = weak_from_this();
  viewModel->createApplePayIntent([weak, completion](bool success, std::string clientSecret) {
    if (auto alive = std::dynamic_pointer_cast<CheckOutVC>(weak.lock())) AppLoaderView::hideLoader(alive->view());
    if (success)
      completion(clientSecret, std::nullopt);
    else
      completion(std::nullopt, services::PaymentError{"paymentFailed", "paymentFailed", ""});
  });
}

void CheckOutVC::didCompleteWith(services::WalletPayStatus status, std::optional<services::PaymentError> error) {
  handleApplePayResult(status, error);
}

void CheckOutVC::handleApplePayResult(services::WalletPayStatus status,
                                      const std::optional<services::PaymentError>& error) {
  paying_ = false;
  walletContext_.reset();
  switch (status) {
    case services::WalletPayStatus::success:
      viewModel->totalCartCount.set(0);
      finishPlacedOrder();
      return;
    case services::WalletPayStatus::error:
      logLine(error ? error->localizedDescription : "");
      enableButtons();
      alert("Payment Failed!!");
      return;
    case services::WalletPayStatus::userCancellation:
      enableButtons();
      alert("Payment cancelled!!");
      return;
  }
}

}  // namespace yumbora
