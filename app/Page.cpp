/*
 * Builds navigation pages and holds the tables that tie a page case to its name and its default
 * payload. Each named factory pairs one case with a payload struct and moves its arguments in,
 * while plain starts from a bare case and asks defaultPayload for the rest. Readers look at kind
 * first and then ask for the payload by type, and asking for the wrong struct gives null. The name
 * table and the list of cases both rely on the enumerators running from 0 without gaps.
 */
#include "app/Page.h"

#include <array>

namespace yumbora {

namespace {

// Indexed by the enumerator's value, so the order has to follow PageCase: orderTrackVview has the
// value 11 and its name is the twelfth entry. One name too many does not compile, but one too few
// leaves an empty last entry, and two swapped names go unnoticed by the compiler.
constexpr std::array<std::string_view, kPageCaseCount> kNames = {"basketCheckoutView",
                                                                 "verification",
                                                                 "MainView",
                                                                 "exploremenu",
                                                                 "writeReview",
                                                                 "myorder",
                                                                 "dinereceipt",
                                                                 "paymenthelp",
                                                                 "orderhelp",
                                                                 "accounthelp",
                                                                 "chatView",
                                                                 "orderTrackVview",
                                                                 "webkitview",
                                                                 "usersreviewsView",
                                                                 "verifyEmailAddressAndMobileView",
                                                                 "orderComfiramationView",
                                                                 "searchRestaurantsView",
                                                                 "restaurantsListView",
                                                                 "addPhoneNumberView",
                                                                 "restaurantList",
                                                                 "intro",
                                                                 "signin",
                                                                 "signup",
                                                                 "forgotpassword",
                                                                 "passwordchange",
                                                                 "changeaddress",
                                                                 "postcode",
                                                                 "searchuserpostcode",
                                                                 "qrview",
                                                                 "paymentview",
                                                                 "reservationconfirmed",
                                                                 "editprofile",
                                                                 "favourites",
                                                                 "settingview",
                                                                 "notificationSettingView",
                                                                 "aboutus",
                                                                 "help",
                                                                 "searchpostcode",
                                                                 "mywallet",
                                                                 "mycredit",
                                                                 "reservationrestaurantview",
                                                                 "myaddressbook",
                                                                 "rewards",
                                                                 "referalhistory",
                                                                 "chathelp",
                                                                 "contactyumbora",
                                                                 "basketview",
                                                                 "checkoutView",
                                                                 "becomepartnerView",
                                                                 "notificationView",
                                                                 "FQAView"};

// The 20 cases listed here get the same struct that their factory uses, filled with its default
// values, so a screen can ask for its payload however the page was made. A new case with a payload
// needs its own label: without one it compiles and ends in the default branch with no payload.
PagePayload defaultPayload(PageCase kind) {
  switch (kind) {
    case PageCase::basketCheckoutView: {
      // A binding needs a value to read and write, and a plain page has no owner to supply one.
      // Both closures share this string, so what the setter stores is what the getter returns, and
      // the string lives as long as either closure. Each call makes a new string, so two plain
      // pages do not share a tab.
      auto tab = std::make_shared<std::string>("ic_addresshome1");
      return page::BasketCheckoutView{
          platform::ui::Binding<std::string>([tab] { return *tab; }, [tab](std::string v) { *tab = std::move(v); })};
    }
    case PageCase::verification:
      return page::Verification{};
    case PageCase::MainView:
      return page::MainView{};
    case PageCase::exploremenu:
      return page::ExploreMenu{};
    case PageCase::writeReview:
      return page::WriteReview{};
    case PageCase::myorder:
      return page::MyOrder{};
    case PageCase::dinereceipt:
      return page::DineReceipt{};
    // The three help cases share one payload type, so the struct alone does not tell which of them
    // is meant; that takes the page's kind.
    case PageCase::paymenthelp:
    case PageCase::orderhelp:
    case PageCase::accounthelp:
      return page::Questions{};
    case PageCase::chatView:
      return page::ChatView{};
    // Tracking and confirmation also share a struct and differ only in kind.
    case PageCase::orderTrackVview:
    case PageCase::orderComfiramationView:
      return page::OrderTrack{};
    case PageCase::webkitview:
      return page::WebKit{};
    // The default has no reviews and an empty loadFailure, which reads as loaded with nothing to
    // show, not as a failure.
    case PageCase::usersreviewsView:
      return page::UsersReviews{};
    // The channel defaults to OTPType::none, so a plain page names neither email nor phone.
    case PageCase::verifyEmailAddressAndMobileView:
      return page::VerifyEmailAddressAndMobile{};
    case PageCase::searchRestaurantsView:
      return page::SearchRestaurants{};
    case PageCase::restaurantsListView:
      return page::RestaurantsListByCuisine{};
    case PageCase::addPhoneNumberView:
      return page::AddPhoneNumber{};
    case PageCase::restaurantList:
      return page::RestaurantList{};
    // The remaining 31 cases end here, contactyumbora among them. A plain contactyumbora page
    // therefore gives null for page::ContactYumbora, while one from its factory holds the struct
    // even when the flag is false.
    default:
      return std::monostate{};
  }
}

}  // namespace

std::string_view pageCaseName(PageCase kind) {
  // A negative value turns into a very large index in this cast, so the single upper bound check
  // catches values out of range on either side.
  const auto index = static_cast<std::size_t>(kind);
  return index < kNames.size() ? kNames[index] : std::string_view("unknown");
}

const std::vector<PageCase>& allPageCases() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and later calls do no work. The loop casts 0 to 50 back to cases, which is why kPageCaseCount
  // has to grow with the enumeration.
  static const std::vector<PageCase> cases = [] {
    std::vector<PageCase> all;
    for (std::size_t i = 0; i < kPageCaseCount; ++i) all.push_back(static_cast<PageCase>(i));
    return all;
  }();
  return cases;
}

// Accepts a payload case too, but then its fields hold defaults such as an order id of 0, so a
// page about a particular order or restaurant needs its own factory.
Page Page::plain(PageCase kind) { return Page(kind, defaultPayload(kind)); }

// The page works through the binding it is given, unlike a plain page of this case, which brings
// its own string.
Page Page::basketCheckoutView(platform::ui::Binding<std::string> tabs) {
  return Page(PageCase::basketCheckoutView, page::BasketCheckoutView{std::move(tabs)});
}
Page Page::verification(UserModel userData) {
  return Page(PageCase::verification, page::Verification{std::move(userData)});
}
Page Page::MainView(std::string oject) { return Page(PageCase::MainView, page::MainView{std::move(oject)}); }
// The payload goes into the variant by its type alone, with no index or tag. That works because
// each struct appears only once among the alternatives; listing one twice would make this
// conversion ambiguous.
Page Page::exploremenu(page::ExploreMenu payload) { return Page(PageCase::exploremenu, std::move(payload)); }
Page Page::writeReview(OrderModel selectedOrder) {
  return Page(PageCase::writeReview, page::WriteReview{std::move(selectedOrder)});
}
Page Page::myorder(OrderHistoryType type, RestaurantDetailModel restuarantData) {
  return Page(PageCase::myorder, page::MyOrder{type, std::move(restuarantData)});
}
Page Page::dinereceipt(OrderModel model, std::int64_t orderId) {
  return Page(PageCase::dinereceipt, page::DineReceipt{std::move(model), orderId});
}
// The vector belongs to the page, but its elements are shared pointers: the questions themselves
// are shared with the caller, so a change made to one through either side is seen by both.
Page Page::paymenthelp(std::vector<std::shared_ptr<QuestionModel>> question) {
  return Page(PageCase::paymenthelp, page::Questions{std::move(question)});
}
Page Page::orderhelp(std::vector<std::shared_ptr<QuestionModel>> question) {
  return Page(PageCase::orderhelp, page::Questions{std::move(question)});
}
Page Page::accounthelp(std::vector<std::shared_ptr<QuestionModel>> question) {
  return Page(PageCase::accounthelp, page::Questions{std::move(question)});
}
Page Page::chatView(page::ChatView payload) { return Page(PageCase::chatView, std::move(payload)); }
// The flag is stored even when false, so a reader has to check its value and not just whether the
// payload is there.
Page Page::contactyumbora(bool isFromNotification) {
  return Page(PageCase::contactyumbora, page::ContactYumbora{isFromNotification});
}
Page Page::orderTrackVview(std::int64_t orderId, RestaurantDetailModel restaurantData, bool isOrderView) {
  return Page(PageCase::orderTrackVview, page::OrderTrack{orderId, std::move(restaurantData), isOrderView});
}
Page Page::webkitview(std::string url, std::optional<std::string> title) {
  return Page(PageCase::webkitview, page::WebKit{std::move(url), std::move(title)});
}
Page Page::usersreviewsView(std::vector<ReviewModel> arrReview, std::string loadFailure) {
  return Page(PageCase::usersreviewsView, page::UsersReviews{std::move(arrReview), std::move(loadFailure)});
}
Page Page::verifyEmailAddressAndMobileView(OTPType verifyType) {
  return Page(PageCase::verifyEmailAddressAndMobileView, page::VerifyEmailAddressAndMobile{verifyType});
}
// Takes the same arguments as orderTrackVview and builds the same struct; only the case passed on
// differs, so code that reads OrderTrack serves both.
Page Page::orderComfiramationView(std::int64_t orderId, RestaurantDetailModel restaurantData, bool isOrderView) {
  return Page(PageCase::orderComfiramationView, page::OrderTrack{orderId, std::move(restaurantData), isOrderView});
}
Page Page::searchRestaurantsView(std::vector<CuisineModel> arrCuisine,
                                 std::vector<RestaurantDetailModel> arrRestaurantList) {
  return Page(PageCase::searchRestaurantsView,
              page::SearchRestaurants{std::move(arrCuisine), std::move(arrRestaurantList)});
}
Page Page::restaurantsListView(std::string navigationTitle, bool isNavigationBarHidden,
                               CuisineModel selectionCuisines) {
  return Page(
      PageCase::restaurantsListView,
      page::RestaurantsListByCuisine{std::move(navigationTitle), isNavigationBarHidden, std::move(selectionCuisines)});
}
Page Page::addPhoneNumberView(UserModel userData) {
  return Page(PageCase::addPhoneNumberView, page::AddPhoneNumber{std::move(userData)});
}
Page Page::restaurantList(page::RestaurantList payload) { return Page(PageCase::restaurantList, std::move(payload)); }

}  // namespace yumbora
