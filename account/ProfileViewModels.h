#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/ProfileViewModelsRecords.h"
#include "models/AccountRecords.h"
#include "models/AddressRecords.h"
#include "models/DineInRecords.h"
#include "models/HelpRecords.h"
#include "models/OrderRecords.h"
#include "models/ReservationRecords.h"
#include "models/RestaurantRecords.h"
#include "models/ReviewRecords.h"
#include "network/HTTPMethod.h"
#include "platform/foundation/Json.h"
#include "platform/services/PaymentHandler.h"
#include "platform/services/PaymentTypes.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The view model behind the account screens: the diner's orders and one order's detail with its payment
// texts, dine-in orders, saved addresses and cards, table bookings, wallet history and top-up, referrals,
// the loyalty sentence, help topics, FAQs and the route distance to a restaurant. Each screen holds its
// own instance (make it with std::make_shared); a request in flight keeps its instance alive.
//
// Every method is called on the main thread, and every answer is applied there. A failure writes
// `errorMessage` and then sets `showError`; a success never clears an earlier error.
class ProfileViewModels : public platform::ui::ObservableObject,
                          public std::enable_shared_from_this<ProfileViewModels> {
public:
  static constexpr int kPageSize = 20;
  // Shown for an accepted answer that could not be read, where the transport gives no message of its own.
  static constexpr const char* kUnreadableAnswerMessage = "Something went wrong. Please try again.";
  static constexpr const char* kAddressDeletedMessage = "Address has been deleted successfully.";
  static constexpr const char* kCardDeletedMessage = "Card has been deleted successfully.";
  static constexpr const char* kNotTakingBookingsMessage = "Restaurant is not accpeting reservation at the moment.";
  static constexpr const char* kCardDeclinedMessage = "Your card has declined, please use another card or try again";
  static constexpr const char* kPaymentFailedMessage = "Payment failed!";
  static constexpr const char* kTopUpInFlightMessage = "A top-up is already in progress. Please wait for it to finish.";
  static constexpr const char* kPaymentReturnURL = "quillmere://payment.success";
  static constexpr double kMetresToMiles = 0.000621371;

  ProfileViewModels();

  // Orders (upcoming and previous tabs, paged), one order, dine-in orders, reviews.
  platform::ui::Published<std::vector<OrderModel>> arrPreviousOrder{this};
  platform::ui::Published<std::vector<OrderModel>> arrUpcomingOrder{this};
  platform::ui::Published<std::vector<std::shared_ptr<AddressModel>>> arrSavedAddressList{this};
  platform::ui::Published<std::vector<std::shared_ptr<AddressModel>>> arrOuterAddressList{this};
  // The address the address screens chose; deleteAddress deletes it.
  platform::ui::Published<std::shared_ptr<AddressModel>> selectedAddress{this, std::make_shared<AddressModel>()};
  platform::ui::Published<std::vector<DineInOrderModel>> arrCurrentDineInOrders{this};
  platform::ui::Published<std::vector<DineInOrderModel>> arrPreviosDineInOrders{this};
  platform::ui::Published<std::vector<ReservationModel>> arrUpcomingReservation{this};
  // Why the shown tab's first page of bookings could not load; empty once a page has come.
  platform::ui::Published<std::string> reservationsLoadFailure{this};
  platform::ui::Published<std::vector<ReservationModel>> arrPreviousReservation{this};
  // One page request (orders or bookings) at a time.
  platform::ui::Published<bool> isAPICalling{this, false};
  // The tab of a paged list the screen shows: false upcoming, true previous. Set by the screens.
  platform::ui::Published<bool> isPreviousOrder{this, false};
  // The page the next request of each tab asks for.
  platform::ui::Published<std::int64_t> currentPreviousPage{this, 1};
  platform::ui::Published<std::int64_t> currentUpcomingPage{this, 1};
  platform::ui::Published<std::int64_t> totalPrevious{this, 0};
  platform::ui::Published<std::int64_t> totalUpcoming{this, 0};
  platform::ui::Published<std::vector<CardModel>> arrCards{this};
  // The card the wallet and payment-method screens picked.
  platform::ui::Published<CardModel> selectedCard{this};
  platform::ui::Published<std::vector<std::shared_ptr<WalletModel>>> arrHistory{this};
  platform::ui::Published<std::optional<ReservationModel>> arrReservation{this};
  // The booking fetchBookingDetail loads. Set by the screens.
  platform::ui::Published<std::int64_t> bookingId{this, 0};
  platform::ui::Published<bool> rebookingNow{this, false};
  platform::ui::Published<std::string> lblPointsDesc{this};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<std::string> errorMessage{this};
  // The top-up amount as the add-credit sheet holds it; emptied once a top-up is recorded.
  platform::ui::Published<std::string> selectedAmount{this};
  platform::ui::Published<std::vector<std::shared_ptr<HelpModel>>> arrHelp{this};
  platform::ui::Published<OrderModel> orderDetailModel{this};
  // The payment section of the receipt (buildReceipt).
  platform::ui::Published<std::string> imgPaymentType{this};
  platform::ui::Published<std::string> lblPaymentDetail{this};
  platform::ui::Published<std::string> lblWalletAmt{this};
  platform::ui::Published<bool> isShowWalletView{this, false};
  // Route length in miles with two decimals.
  platform::ui::Published<std::string> distance{this, "0.0"};
  platform::ui::Published<std::vector<std::shared_ptr<RefferralModel>>> arrRefferal{this};
  platform::ui::Published<std::vector<FQAQuestionModel>> arrQuestionData{this};

  // Orders: `loadMore` false reloads the active tab's first page, true asks for its next page.
  void fetchOrders(bool loadMore);
  // `silent` leaves `inProgress` alone when the request starts.
  void fetchOrderDetail(bool silent, std::int64_t orderId);
  void fetchDineInOrders(const RestaurantDetailModel& restaurant);
  // `completion` is called with true once the service has stored the review; not at all on a failure.
  void postReview(const OrderModel& order, const std::string& message, double rating,
                  std::function<void(bool)> completion);
  // The payment texts of `orderDetailModel`.
  void buildReceipt();

  // Address book and cards. `isFromCheckout` splits the book into the addresses the basket's restaurant
  // delivers to and the others.
  void fetchAddressBook(bool isFromCheckout);
  void deleteAddress();
  void fetchCards();
  void deleteCard(const CardModel& card);

  // Table bookings.
  void fetchBookings(bool loadMore);
  void fetchReservationRestaurant(const ReservationModel& reservation);
  void fetchBookingDetail();
  void cancelBooking(const std::string& cancelReason, const ReservationModel& reservation,
                     std::function<void(bool)> completion);

  // Wallet and loyalty. The top-up charges `card` for `amount` through the payment service (with the bank's
  // check when the bank asks for one) and has the service credit the wallet with what was charged. One
  // top-up runs at a time; a second is refused while one is under way.
  void addWalletCredit(const CardModel& card, double amount);
  void fetchWalletHistory();
  void fetchReferrals();
  // The answer of the rewards request: its failure message and record.
  void onRewardsResponse(const std::string& message, const std::optional<RewardsModel>& record);

  // Help, FAQs, route distance.
  void fetchAccountHelp();
  void fetchFAQs();
  void fetchRouteDistance(const RestaurantDetailModel& restaurant);

  // The restaurant of the diner's basket (0 while the basket is empty), whose deliveries the checkout split
  // asks about.
  static std::int64_t basketRestaurantId();

  // What a failed answer shows: its message, or the fixed text when an accepted answer could not be read.
  static std::string failureText(const std::string& message);

private:
  template <class T>
  struct Reply {
    std::string message;
    std::optional<T> record;
    std::optional<platform::foundation::Json> json;
  };

  // Sends one request and applies its answer on the main queue through `apply`, holding this instance
  // until then.
  template <class T>
  void send(const std::string& url, HTTPMethod method, platform::foundation::Json parameters,
            std::vector<std::string> pathComponents, std::function<void(ProfileViewModels&, Reply<T>)> apply);

  void showFailure(const std::string& message);
  static std::int64_t storedCustomerId();
  // An orders request asked for while another was under way (its load-more flag): the tab the diner chose
  // meanwhile is loaded once the one in flight ends.
  std::optional<bool> waitingOrdersRequest_;

  // The paging state of one tab.
  platform::ui::Published<std::int64_t>& pageOf(bool previous) {
    return previous ? currentPreviousPage : currentUpcomingPage;
  }
  platform::ui::Published<std::int64_t>& totalOf(bool previous) { return previous ? totalPrevious : totalUpcoming; }

  // The steps of the wallet top-up.
  void onPaymentIntentResponse(double amount, const Reply<AnswerMessageModel>& reply);
  void confirmWalletPayment(double amount, const std::optional<platform::services::PaymentIntent>& intent,
                            const std::optional<platform::services::PaymentError>& error);
  void onWalletPaymentHandled(double chargedAmount, const std::string& intentId,
                              platform::services::PaymentHandlerActionStatus status);
  void recordWalletCredit(double chargedAmount, const std::string& intentId);
  void finishTopUp();
  void refuseTopUp(const std::string& message);

  bool topUpInFlight_ = false;
  // Where the bank's check of the top-up shows, kept while the top-up runs.
  std::shared_ptr<platform::services::PaymentAuthenticationContext> paymentContext_;
};

}  // namespace yumbora
