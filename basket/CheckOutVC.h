#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "basket/PaymentMethodBottomSheetView.h"
#include "cart/CartManager.h"
#include "cart/CheckoutScreen.h"
#include "models/AccountRecords.h"
#include "models/AddressRecords.h"
#include "platform/services/PaymentHandler.h"
#include "platform/services/WalletPay.h"
#include "platform/ui/core/EnvironmentValues.h"
#include "platform/ui/uikit/Button.h"
#include "platform/ui/uikit/CollectionView.h"
#include "platform/ui/uikit/ImageView.h"
#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/Outlet.h"
#include "platform/ui/uikit/ScrollView.h"
#include "platform/ui/uikit/TableView.h"
#include "platform/ui/uikit/TextField.h"
#include "platform/ui/uikit/ViewController.h"

namespace yumbora {

// The last screen before an order is placed: restaurant, diner, delivery address, note, voucher, charity,
// points, driver tip, payment method, the price rows and the grand total, and the place-order button. Every
// value comes from the basket engine, every change goes to it, and the engine redraws the screen.
class CheckOutVC : public platform::ui::uikit::ViewController,
                   public CheckoutScreen,
                   public PaymentMethodBottomSheetViewDelegate,
                   public platform::ui::uikit::TableViewDataSource,
                   public platform::ui::uikit::CollectionViewDataSource,
                   public platform::ui::uikit::CollectionViewDelegate,
                   public platform::ui::uikit::TextFieldDelegate,
                   public platform::services::WalletPayContextDelegate {
public:
  CheckOutVC();
  ~CheckOutVC() override;
  std::string className() const override { return "CheckOutVC"; }

  platform::ui::uikit::Outlet<platform::ui::uikit::Button> btnPlaceOrder;
  platform::ui::uikit::Outlet<platform::ui::uikit::Button> btnBack;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblRestaurantName;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblCustomerName;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblCustomerPhone;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblAddress;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblOrderNote;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblCharityMessage;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblPointMessage;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblVoucherApply;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblPaymentMethod;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblCardNumber;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblGrandTotal;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblTotalMakeUp;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblPaymentTitle;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblEarnPoint;
  platform::ui::uikit::Outlet<platform::ui::uikit::TextField> txtVoucherCode;
  platform::ui::uikit::Outlet<platform::ui::uikit::TextField> txtDriverTip;
  platform::ui::uikit::Outlet<platform::ui::uikit::Button> btnVoucherApply;
  platform::ui::uikit::Outlet<platform::ui::uikit::Button> btnVoucherList;
  platform::ui::uikit::Outlet<platform::ui::uikit::Button> btnCharity;
  platform::ui::uikit::Outlet<platform::ui::uikit::Button> btnRedeemPoint;
  platform::ui::uikit::Outlet<platform::ui::uikit::Button> btnDriverTip;
  platform::ui::uikit::Outlet<platform::ui::uikit::View> viewForPayment;
  platform::ui::uikit::Outlet<platform::ui::uikit::View> viewForCharity;
  platform::ui::uikit::Outlet<platform::ui::uikit::View> viewForRedeemPoint;
  platform::ui::uikit::Outlet<platform::ui::uikit::View> viewForDriverTip;
  platform::ui::uikit::Outlet<platform::ui::uikit::View> viewForCustomTip;
  platform::ui::uikit::Outlet<platform::ui::uikit::View> viewForDelivery;
  platform::ui::uikit::Outlet<platform::ui::uikit::TableView> tblPricing;
  platform::ui::uikit::Outlet<platform::ui::uikit::CollectionView> collectionTip;
  platform::ui::uikit::Outlet<platform::ui::uikit::ImageView> imgPaymentMethod;
  platform::ui::uikit::Outlet<platform::ui::uikit::ImageView> imgVoucherApply;
  platform::ui::uikit::Outlet<platform::ui::uikit::ImageView> imgPayment;
  // The height of the price table (the layout's height constraint).
  double constPricingHeight = 0;
  // The scrolled content whose sections stack top to bottom, hidden ones taking no room.
  platform::ui::uikit::Outlet<platform::ui::uikit::ScrollView> scrollContent;

  CartManager* viewModel = &CartManager::shared();
  std::function<void()> checkoutBackAction;
  // The order-completed step, told the placed order once it is paid.
  std::function<void(const OrderModel& order)> orderPlacedAction;
  OTPType verifyUserViewType = OTPType::both;
  platform::ui::EnvironmentValues environment;

  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  void refreshCheckoutUI();
  void showDeliveryAddress() override;

  std::size_t numberOfRows(platform::ui::uikit::TableView& table, std::size_t section) override;
  std::shared_ptr<platform::ui::uikit::TableViewCell> cellForRow(platform::ui::uikit::TableView& table,
                                                                 platform::ui::uikit::IndexPath indexPath) override;
  std::size_t numberOfItems(platform::ui::uikit::CollectionView& collection, std::size_t section) override;
  std::shared_ptr<platform::ui::uikit::CollectionViewCell> cellForItem(
      platform::ui::uikit::CollectionView& collection, platform::ui::uikit::IndexPath indexPath) override;
  void didSelectItem(platform::ui::uikit::CollectionView& collection,
                     platform::ui::uikit::IndexPath indexPath) override;
  bool shouldChangeCharacters(platform::ui::uikit::TextField& field, platform::ui::uikit::TextRange range,
                              const std::string& replacement) override;

  void btnBackAction(platform::ui::uikit::Control& sender);
  void btnDeliveryAddressAction(platform::ui::uikit::Control& sender);
  void btnOrderNotesAction(platform::ui::uikit::Control& sender);
  void btnVoucherAddAction(platform::ui::uikit::Control& sender);
  void btnVoucherListAction(platform::ui::uikit::Control& sender);
  void btnCharityAction(platform::ui::uikit::Control& sender);
  void btnRedeemPointAction(platform::ui::uikit::Control& sender);
  void btnAddDriverTipAction(platform::ui::uikit::Control& sender);
  void btnPaymentMethodAction(platform::ui::uikit::Control& sender);
  void btnPlaceOrderAction(platform::ui::uikit::Control& sender);

  // The delivery-address picker's choice.
  void didSelectDeliveryAddress(const AddressModel& address);
  // The payment-method sheet's choice: "Stripe" (with the card), "Apple Pay" or "COD".
  void applyPaymentMethod(const std::string& method, const std::optional<CardModel>& card) override;

  // The payment step: the engine's error, the intent's client secret and the wallet-pay flag.
  void processOrderPayment(const std::string& message, const std::string& clientSecret, bool applePay);
  // What the screen does with the end of placeOrder.
  void processOrderOutcome(const CartManager::OrderOutcome& outcome);
  void handleCardPaymentResult(platform::services::PaymentHandlerActionStatus status);
  void handleApplePayResult(platform::services::WalletPayStatus status,
                            const std::optional<platform::services::PaymentError>& error);
  void didCreatePaymentMethod(const platform::services::PaymentMethod& method,
                              ClientSecretCompletion completion) override;
  void didCompleteWith(platform::services::WalletPayStatus status,
                       std::optional<platform::services::PaymentError> error) override;

  // The custom tip's limit: the most the service takes as a driver tip.
  static constexpr double kMaximumCustomTip = 100;
  // The typed custom tip when it is a number above 0 with at most two decimals and within the limit.
  static std::optional<double> parseCustomTip(const std::string& text);
  // "Flat 2, 12 High St\n Leeds, LS1 1AA".
  static std::string addressText(const AddressModel& address);

private:
  void layoutSections();
  void openPaymentMethodSheet(std::string selectedMethod, CardModel selectedCard);
  void openAddressPicker();
  void enableButtons();
  void alert(const std::string& message);
  std::shared_ptr<CheckOutVC> self();

  std::unique_ptr<platform::services::PaymentAuthenticationContext> bankCheck_;
  std::unique_ptr<platform::services::WalletPaySheetPresenter> walletSheet_;
  std::shared_ptr<platform::services::WalletPayContext> walletContext_;
  bool paying_ = false;
  // The order placeOrder created, for the order-completed step once it is paid.
  std::optional<OrderModel> placedOrder_;
  void finishPlacedOrder();
};

}  // namespace yumbora
