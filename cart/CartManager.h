#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cart/BasketEngineRecords.h"
#include "cart/CheckoutScreen.h"
#include "models/AccountRecords.h"
#include "models/AddressRecords.h"
#include "models/BasketRecords.h"
#include "models/MenuRecords.h"
#include "models/OTPType.h"
#include "models/OfferRecords.h"
#include "models/OrderRecords.h"
#include "models/RestaurantRecords.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WeakReference.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The custom driver tip, one for the whole app: the checkout screen writes it, the breakdown reads it.
extern std::optional<double> customTipAmount;

// A request's parameters: text keys to a text, an Int or a Double.
using OrderParameters = platform::foundation::Json;

// The app's one basket and checkout engine. Everything runs on the main thread; service answers hop
// to the main queue before they touch it.
class CartManager : public platform::ui::ObservableObject {
public:
  // How placing an order ended; every placeOrder ends with one.
  struct OrderOutcome {
    enum class Step {
      // Nothing was sent: the diner verifies first (`verifyUserViewType` says how).
      verifyFirst,
      // Not placed: `message` says why (empty when no payment method was chosen).
      refused,
      // Placed as `order`. A card payment still to confirm has its `clientSecret`; a wallet payment `applePay`.
      placed,
    };
    Step step = Step::refused;
    std::string message;
    std::string clientSecret;
    bool applePay = false;
    std::optional<OrderModel> order;
  };
  using OrderAction = std::function<void(const OrderOutcome& outcome)>;
  using MessageCompletion = std::function<void(std::optional<std::string> message)>;

  static CartManager& shared();
  // A fresh engine restored from the stored basket, for tests (the app uses shared()).
  static std::unique_ptr<CartManager> makeForTesting();
  ~CartManager() override;

  // --- state (published ones announce before they change) ---
  platform::ui::Published<RestaurantDetailModel> restaurant{this};
  std::vector<std::shared_ptr<UserCartModel>> arrCartItem;
  platform::ui::Published<std::int64_t> totalCartCount{this, 0};
  std::vector<std::shared_ptr<RestaurantMenuModel>> arrAllSuggestion;
  std::vector<std::shared_ptr<RestaurantMenuModel>> arrSuggestion;
  std::vector<PaymentMethodModel> arrPayments;
  std::optional<std::string> selectedPaymentMethod;
  std::shared_ptr<AddressModel> address;
  std::shared_ptr<OrderTimesModel> OrderTimeSlot = std::make_shared<OrderTimesModel>();
  platform::ui::Published<std::vector<TimeListModel>> arrTimeSlot{this};
  platform::foundation::Date deliveryDate = platform::foundation::Date::now();
  bool isDeliverySelected = true;
  bool isDeliveryClosed = true;
  bool isCollectionClosed = true;
  bool isRestaurantClosed = false;
  bool isRestaurantNotAcceptingOrder = false;
  std::vector<CheckOutListModel> arrMainCheckout;
  std::vector<std::shared_ptr<UserCartModel>> arrOfferCart;
  std::optional<OfferCheckModel> AppliedOffer;
  std::optional<OfferCheckModel> rewrdData;
  double subTotal = 0;
  double serviceFee = 0;
  double grandTotal = 0;
  double grandTotalWithCharity = 0;
  double driverTip = 0;
  double restaurantTax = 0;
  double offerDiscount = 0;
  double voucherPr = 0;
  std::string offerText = "Offer";
  std::vector<CheckOutListModel> arrCheckout;
  platform::ui::Published<std::vector<CheckOutListModel>> arrSelectedCheckout{this};
  std::vector<VoucherModel> arrVoucherList;
  std::optional<VoucherModel> selectedVoucher;
  bool isPointsRedeemed = false;
  bool isCharityApplied = false;
  std::vector<CardModel> arrCards;
  std::optional<CardModel> selectedCard;
  std::optional<OrderModel> orderData;
  OrderAction orderAction;
  std::vector<PriceModel> arrPrices;
  std::function<void()> cartReloadAction;
  std::function<void()> checkoutAction;
  std::function<void(std::optional<std::string>)> cartAlertAction;
  TipAmount tipAmount = TipAmount::None;
  std::string note;
  platform::ui::Published<OTPType> verifyUserViewType{this, OTPType::both};

  // The chosen slot; choosing moves deliveryDate (to now for none) and recalculates.
  const std::optional<TimeListModel>& time() const { return time_; }
  void setTime(std::optional<TimeListModel> slot);
  // The typed order note; setting it recomposes `note` with the ticked extras, then calls checkoutAction.
  const std::string& originalNote() const { return originalNote_; }
  void setOriginalNote(std::string text);

  // --- lines (kept on the device and mirrored to the service) ---
  // False, changing nothing, when `item` belongs to another restaurant than a non-empty basket's: the
  // caller clears first. `newLine` asks for a line of its own (the add-ons sheet).
  bool addToCart(RestaurantMenuModel& item, const std::optional<RestaurantDetailModel>& itemRestaurant, bool newLine);
  void increaseQuantity(std::size_t position);
  void decreaseQuantity(std::size_t position);
  void removeCartItem(std::size_t position);
  void removeCartItemById(std::int64_t itemId);
  void updateCartItem(const RestaurantMenuModel& item);
  // A past order again: copies of its lines join the basket as lines of `lineRestaurant`, with its prices
  // recomputed. False, changing nothing, when the basket holds another restaurant's lines or `lines` is empty.
  bool addOrderLines(const std::vector<std::shared_ptr<UserCartModel>>& lines,
                     const RestaurantDetailModel& lineRestaurant);
  void clearCart();
  void clearCartLocally();
  void applyFreeProducts(const std::vector<std::shared_ptr<UserCartModel>>& products);
  bool isCartEmptyForRestaurant(std::int64_t restaurantId) const;
  // Takes the basket as it is stored now (a basket restored from the service was just stored) and reprices it.
  void reloadStoredBasket();
  void recalculateCart();
  void syncCartWithServer();

  // --- totals and texts ---
  void buildPriceBreakdown();
  std::string estimatedTimeText() const;
  std::string minimumOrderText() const;
  std::optional<std::string> minimumOrderMessage() const;
  std::string earnPointsText() const;
  std::string redeemPointsText() const;
  std::string grandTotalText() const;
  // What the grand total is made of, beside it, so a total above the items' price says why: "Items £ 14.25 +
  // fees £ 2.00 + delivery £ 2.00". Where no delivery fee is known yet (`deliveryFeeToCome`, the basket in
  // delivery mode) it adds that any fee comes at checkout. Empty for a total of the items alone.
  std::string totalMakeUpText(bool deliveryFeeToCome) const;
  std::string orderTimeText() const;
  std::string charityText() const;
  std::int64_t numberOfRows(int section) const;
  struct CartRowContent {
    std::optional<std::string> imageURL;
    std::string name;
    std::string addOns;
    std::string price;
    std::string quantity;
    bool singleQuantity = false;
  };
  CartRowContent cartRowContent(int section, std::size_t row) const;
  struct SuggestionRowContent {
    std::string name;
    std::string price;
    std::string discountedPrice;
    double discountPercentage = 0;
  };
  SuggestionRowContent suggestionRowContent(std::size_t row) const;

  // --- restaurant, times, extras, address ---
  void fetchRestaurantDetails(MessageCompletion completion);
  void evaluateRestaurantAvailability();
  void fetchTimeSlots();
  void loadTimeSlots();
  void buildTimeSlots();
  void fetchCheckoutList();
  void filterCheckoutExtras();
  void fetchDeliverableAddress(std::weak_ptr<CheckoutScreen> screen);

  // --- vouchers and offers ---
  void fetchOfferList(std::function<void()> completion);
  void findVoucher(const std::string& code, MessageCompletion completion);
  void checkVoucherOffer(bool fromVoucherLookup, std::optional<VoucherModel> voucher, MessageCompletion completion);
  void recheckVoucherOffer(bool fromVoucherLookup, std::optional<VoucherModel> voucher);

  // --- the order ---
  OrderParameters buildOrderParameters(bool forPlacement) const;
  // Places the basket as an order and pays what needs no screen; `completion` always hears how it ended.
  void placeOrder(OrderAction completion);
  void createPaymentIntent();
  void createApplePayIntent(std::function<void(bool success, std::string clientSecret)> completion);

  // How long a failed mirror of the basket waits before it tries again with the basket as it is then.
  static constexpr auto kMirrorRetryDelay = std::chrono::seconds(5);
  static constexpr int kMirrorAttempts = 3;

private:
  CartManager();
  void restoreStoredBasket();
  // Stores the lines; only `changed` (and lines not stored before) are encoded again.
  void storeLines(const UserCartModel* changed = nullptr);
  void forgetStoredBasket();
  void sendMirror();
  void mirrorAnswered(bool delivered);
  void applyRestaurantDetails(std::optional<RestaurantDetailModel> record, MessageCompletion completion);
  void applyCategorySuggestions(std::optional<std::vector<std::shared_ptr<CategoryModels>>> categories,
                                MessageCompletion completion);
  void refreshSuggestions();
  void onPlaceOrderResponse(std::optional<OrderModel> order);
  void confirmCardPayment(std::optional<platform::foundation::Json> answer);
  void applyVoucher(const VoucherModel& voucher);
  std::optional<std::string> voucherRefusal(const VoucherModel& voucher) const;
  void onOfferCheckAnswer(std::optional<OfferCheckModel> answer, bool fromVoucherLookup,
                          std::optional<std::string> pending, const MessageCompletion& completion);

  // The stored lines' encodings, each kept with its line (held, so no later line takes its address).
  struct StoredLine {
    std::shared_ptr<UserCartModel> line;
    std::vector<std::uint8_t> encoded;
  };
  std::vector<StoredLine> storedLines_;

  std::optional<TimeListModel> time_;
  std::string originalNote_;
  // The basket mirror: one request at a time; a change meanwhile is sent when it answers.
  bool mirrorInFlight_ = false;
  bool mirrorPending_ = false;
  int mirrorFailures_ = 0;
  platform::foundation::DelayedTask mirrorRetry_;
  // Last, so it dies first: answers arriving after the engine has gone are dropped.
  platform::foundation::WeakAnchor<CartManager> anchor_{this};
};

}  // namespace yumbora
