/*
 * Turns a navigation page into the view that shows it, and gives page kinds a screen name as plain
 * text. destinationView hands the page to screenFor, which builds the tab shell itself and leaves
 * the other kinds to the shared screen directory; it then takes the navigation bar off the kinds
 * that hidesNavigationBar lists. The name table is a separate path: building a view never reads
 * it, and destinationScreenName only hands its text out. Because screens come from the directory
 * at the moment of the call, installScreens has to run before such a page is opened.
 */
#include <string>

#include "app/Coordinator.h"
#include "app/MainView.h"
#include "app/ScreenDirectory.h"
#include "platform/ui/navigation/Navigation.h"

namespace yumbora {

using platform::ui::AnyView;

namespace {

// The screens of the storyboard bridges show no navigation bar.
bool hidesNavigationBar(PageCase kind) {
  // A kind that is not listed keeps its bar, so a new page that should show none has to be added
  // here.
  switch (kind) {
    case PageCase::basketCheckoutView:
    case PageCase::chatView:
    case PageCase::chathelp:
    case PageCase::contactyumbora:
    case PageCase::basketview:
    case PageCase::checkoutView:
      return true;
    default:
      return false;
  }
}

// The screen each page opens, by the screen's own name; the screen directory builds it.
const char* screenName(PageCase kind) {
  // The switch has no default label, so a compiler that warns about unhandled enumerators can
  // point at a page kind added without a name.
  switch (kind) {
    case PageCase::basketCheckoutView:
      return "BasketCheckoutView";
    case PageCase::verification:
      return "VerificationView";
    case PageCase::MainView:
      return "MainView";
    case PageCase::exploremenu:
      return "RestaurantMenuView";
    case PageCase::writeReview:
      return "WriteReviewView";
    case PageCase::myorder:
      return "MyOrderView";
    case PageCase::dinereceipt:
      return "DineReceiptView";
    case PageCase::paymenthelp:
      return "PaymentHelpView";
    case PageCase::orderhelp:
      return "OrderHelpView";
    case PageCase::accounthelp:
      return "AccountHelpVIew";
    case PageCase::chatView:
      return "ChatViewController";
    case PageCase::orderTrackVview:
      return "OrderTrakingView";
    case PageCase::webkitview:
      return "WebKitView";
    case PageCase::usersreviewsView:
      return "UsersReviewsView";
    case PageCase::verifyEmailAddressAndMobileView:
      return "VerifyEmailAddressAndMobileView";
    case PageCase::orderComfiramationView:
      return "OrderConfirmationView";
    case PageCase::searchRestaurantsView:
      return "SearchUserPostCodeView";
    case PageCase::restaurantsListView:
      return "RestaurantsListView";
    case PageCase::addPhoneNumberView:
      return "AddPhoneNumberView";
    // Same name as restaurantsListView: two kinds can share a screen, so a name cannot be turned
    // back into one kind.
    case PageCase::restaurantList:
      return "RestaurantsListView";
    case PageCase::intro:
      return "IntroView";
    case PageCase::signin:
      return "SignInView";
    case PageCase::signup:
      return "SignUpView";
    case PageCase::forgotpassword:
      return "ForgotPasswordView";
    case PageCase::passwordchange:
      return "PasswordChangedView";
    case PageCase::changeaddress:
      return "ChangePostcodeView";
    case PageCase::postcode:
      return "PostcodeView";
    // Shares its name with searchRestaurantsView.
    case PageCase::searchuserpostcode:
      return "SearchUserPostCodeView";
    case PageCase::qrview:
      return "ScanerViews";
    case PageCase::paymentview:
      return "PaymentView";
    case PageCase::reservationconfirmed:
      return "ConfirmedReservationView";
    case PageCase::editprofile:
      return "EditProfileView";
    case PageCase::favourites:
      return "FavouritesView";
    case PageCase::settingview:
      return "SettingView";
    case PageCase::notificationSettingView:
      return "NotificationSettingView";
    case PageCase::aboutus:
      return "AboutUsView";
    case PageCase::help:
      return "HelpView";
    case PageCase::searchpostcode:
      return "SearchPostcodeView";
    case PageCase::mywallet:
      return "MyWalletView";
    case PageCase::mycredit:
      return "CreditView";
    case PageCase::reservationrestaurantview:
      return "ReservationRestaurantView";
    case PageCase::myaddressbook:
      return "MyAddressView";
    case PageCase::rewards:
      return "RewardsView";
    case PageCase::referalhistory:
      return "ReferralHistoryView";
    case PageCase::chathelp:
      return "ChatRestaurantViewController";
    case PageCase::contactyumbora:
      return "SupportChatViewController";
    case PageCase::basketview:
      return "BasketView";
    case PageCase::checkoutView:
      return "CheckoutView";
    case PageCase::becomepartnerView:
      return "BecomePartnerView";
    case PageCase::notificationView:
      return "NotificationView";
    case PageCase::FQAView:
      return "FQAView";
  }
  // Reached only by a kind without a case above; without this return, running off the end would be
  // undefined behaviour. Like the other results it is a string literal, so the pointer stays valid
  // for the whole run.
  return "Screen";
}

AnyView screenFor(const Page& page) {
  switch (page.kind()) {
    // The payload's text is not used: every MainView page is the same four-tab shell.
    case PageCase::MainView:
      return yumbora::MainView{};
    default:
      return ScreenDirectory::shared().make(page);
  }
}

}  // namespace

std::string destinationScreenName(PageCase kind) { return screenName(kind); }

// The bar is decided from the page's kind alone, after the screen is built, so the rule applies
// equally to the shell and to the directory's screens.
AnyView Coordinator::destinationView(const Page& page) const {
  AnyView screen = screenFor(page);
  // The modifier returns a new view around the screen, so its result has to be assigned back to
  // take effect.
  if (hidesNavigationBar(page.kind())) screen = screen.navigationBarHidden(true);
  return screen;
}

}  // namespace yumbora
