#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "models/AccountRecords.h"
#include "models/HelpRecords.h"
#include "models/ListingRecords.h"
#include "models/OTPType.h"
#include "models/OrderHistoryType.h"
#include "models/OrderRecords.h"
#include "models/RestaurantRecords.h"
#include "models/ReviewRecords.h"
#include "platform/ui/state/Binding.h"

namespace yumbora {

// The cases of the page enumeration, in declared order.
enum class PageCase {
  basketCheckoutView,
  verification,
  MainView,
  exploremenu,
  writeReview,
  myorder,
  dinereceipt,
  paymenthelp,
  orderhelp,
  accounthelp,
  chatView,
  orderTrackVview,
  webkitview,
  usersreviewsView,
  verifyEmailAddressAndMobileView,
  orderComfiramationView,
  searchRestaurantsView,
  restaurantsListView,
  addPhoneNumberView,
  restaurantList,
  intro,
  signin,
  signup,
  forgotpassword,
  passwordchange,
  changeaddress,
  postcode,
  searchuserpostcode,
  qrview,
  paymentview,
  reservationconfirmed,
  editprofile,
  favourites,
  settingview,
  notificationSettingView,
  aboutus,
  help,
  searchpostcode,
  mywallet,
  mycredit,
  reservationrestaurantview,
  myaddressbook,
  rewards,
  referalhistory,
  chathelp,
  contactyumbora,
  basketview,
  checkoutView,
  becomepartnerView,
  notificationView,
  FQAView,
};

inline constexpr std::size_t kPageCaseCount = 51;

// The case's name as written in code ("orderTrackVview").
std::string_view pageCaseName(PageCase kind);

// Payloads of the cases that carry one; field labels as the screens name them.
namespace page {
struct BasketCheckoutView {
  platform::ui::Binding<std::string> tabs;
};
struct Verification {
  UserModel userData;
};
struct MainView {
  std::string oject;
};
struct ExploreMenu {
  std::int64_t id = 0;
  std::string distance;
  double deliveryCharge = 0;
  std::vector<CuisineModel> arrCusiness;
  bool isFromLoadMore = false;
};
struct WriteReview {
  OrderModel selectedOrder;
};
struct MyOrder {
  OrderHistoryType orderhistryType = OrderHistoryType::orderhistory;
  RestaurantDetailModel restuarantData;
};
struct DineReceipt {
  OrderModel model;
  std::int64_t orderId = 0;
};
struct Questions {
  std::vector<std::shared_ptr<QuestionModel>> question;
};
struct ChatView {
  std::string restaurantId;
  std::string restaurantLogo;
  std::int64_t orderId = 0;
  std::optional<OrderModel> orderDetails;
};
struct OrderTrack {
  std::int64_t orderId = 0;
  RestaurantDetailModel restaurantData;
  bool isOrderView = false;
};
struct WebKit {
  std::string url;
  std::optional<std::string> title;
};
struct UsersReviews {
  std::vector<ReviewModel> arrReview;
  // Why the reviews could not load; empty once they have.
  std::string loadFailure;
};
struct VerifyEmailAddressAndMobile {
  OTPType verifyType = OTPType::none;
};
struct SearchRestaurants {
  std::vector<CuisineModel> arrCuisine;
  std::vector<RestaurantDetailModel> arrRestaurantList;
};
struct RestaurantsListByCuisine {
  std::string navigationTitle;
  bool isNavigationBarHidden = false;
  CuisineModel selectionCuisines;
};
struct AddPhoneNumber {
  UserModel userData;
};
// The support chat opened for a tapped support-chat push (a plain page is not).
struct ContactYumbora {
  bool isFromNotification = false;
};
struct RestaurantList {
  std::string navigationTitle;
  bool isPopularRestarant = false;
  bool isNavigationBarHidden = false;
  std::vector<RestaurantDetailModel> restuarantDetails;
  std::vector<CuisineModel> arrCusiness;
  std::vector<std::int64_t> arrFavRestaurant;
};
}  // namespace page

using PagePayload =
    std::variant<std::monostate, page::BasketCheckoutView, page::Verification, page::MainView, page::ExploreMenu,
                 page::WriteReview, page::MyOrder, page::DineReceipt, page::Questions, page::ChatView, page::OrderTrack,
                 page::WebKit, page::UsersReviews, page::VerifyEmailAddressAndMobile, page::SearchRestaurants,
                 page::RestaurantsListByCuisine, page::AddPhoneNumber, page::RestaurantList, page::ContactYumbora>;

// One navigation destination: a case and, for 20 of the 51 cases, its payload. Records travel by value, so a
// pushed page keeps its own copies.
//
// Every page equals every other and all hash alike: the navigation path tells pages apart by position, and
// the destination factory reads the element itself.
class Page {
public:
  static Page basketCheckoutView(platform::ui::Binding<std::string> tabs);
  static Page verification(UserModel userData);
  static Page MainView(std::string oject);
  static Page exploremenu(page::ExploreMenu payload);
  static Page writeReview(OrderModel selectedOrder);
  static Page myorder(OrderHistoryType type, RestaurantDetailModel restuarantData);
  static Page dinereceipt(OrderModel model, std::int64_t orderId);
  static Page paymenthelp(std::vector<std::shared_ptr<QuestionModel>> question);
  static Page orderhelp(std::vector<std::shared_ptr<QuestionModel>> question);
  static Page accounthelp(std::vector<std::shared_ptr<QuestionModel>> question);
  static Page chatView(page::ChatView payload);
  static Page orderTrackVview(std::int64_t orderId, RestaurantDetailModel restaurantData, bool isOrderView);
  static Page webkitview(std::string url, std::optional<std::string> title);
  static Page usersreviewsView(std::vector<ReviewModel> arrReview, std::string loadFailure = {});
  static Page verifyEmailAddressAndMobileView(OTPType verifyType);
  static Page orderComfiramationView(std::int64_t orderId, RestaurantDetailModel restaurantData, bool isOrderView);
  static Page searchRestaurantsView(std::vector<CuisineModel> arrCuisine,
                                    std::vector<RestaurantDetailModel> arrRestaurantList);
  static Page restaurantsListView(std::string navigationTitle, bool isNavigationBarHidden,
                                  CuisineModel selectionCuisines);
  static Page addPhoneNumberView(UserModel userData);
  static Page restaurantList(page::RestaurantList payload);
  static Page contactyumbora(bool isFromNotification);
  // One of the 31 cases without payload; a payload case made this way carries its default payload.
  static Page plain(PageCase kind);
  // The sign-in page, which the root falls back to (containers need a default value).
  Page() : Page(PageCase::signin, std::monostate{}) {}

  PageCase kind() const { return kind_; }
  const PagePayload& payload() const { return payload_; }
  // The payload as P, or null when the page carries another.
  template <class P>
  const P* as() const {
    return std::get_if<P>(&payload_);
  }

  friend bool operator==(const Page&, const Page&) { return true; }

private:
  Page(PageCase kind, PagePayload payload) : kind_(kind), payload_(std::move(payload)) {}
  PageCase kind_;
  PagePayload payload_;
};

// Every case, in declared order.
const std::vector<PageCase>& allPageCases();

}  // namespace yumbora

template <>
struct std::hash<yumbora::Page> {
  std::size_t operator()(const yumbora::Page&) const noexcept { return std::hash<std::size_t>{}(0); }
};
