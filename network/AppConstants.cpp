/*
 * Builds the service's URLs by joining a root, an API path and an endpoint's own part. The root is
 * held by platform::net and read again on each call, so a URL built after setServiceRoot uses the
 * new root, while strings returned earlier keep the old one.
 */
#include "network/AppConstants.h"

#include "config/BuildConfig.h"
#include "platform/net/ServiceRoot.h"

namespace yumbora {

namespace {
// Joins the parts as they are and adds no slash, so family and suffix must bring their own:
// "cart/" and "cart-bulk/" give "cart/cart-bulk/" after the API base. An empty suffix leaves the
// bare family.
std::string endpoint(std::string_view family, std::string_view suffix) {
  std::string url = AppConstants::apiBase();
  url.append(family);
  url.append(suffix);
  return url;
}
}  // namespace

std::string AppConstants::serviceRoot() { return platform::net::serviceRoot(); }

// Every trailing slash goes, so a root made only of slashes ends up empty and also selects the
// configured one.
void AppConstants::setServiceRoot(std::string_view root) {
  while (!root.empty() && root.back() == '/') root.remove_suffix(1);
  platform::net::setServiceRoot(root.empty() ? std::string(config::serviceRoot()) : std::string(root));
}

// No separator is put in between, so the configured path has to start with its own slash.
std::string AppConstants::apiBase() { return serviceRoot() + std::string(config::apiPath()); }
std::string AppConstants::publicApiBase() { return serviceRoot() + std::string(config::publicApiPath()); }

std::string AppConstants::signupURL() { return endpoint("users/", "signup/"); }
std::string AppConstants::loginURL() { return endpoint("users/", "login/"); }
std::string AppConstants::userMeURL() { return endpoint("users/", "me/"); }
std::string AppConstants::usersURL() { return endpoint("users/", ""); }
std::string AppConstants::forgotPasswordURL() { return endpoint("users/", "forgot-password-direct"); }
std::string AppConstants::offerAllURL() { return endpoint("restaurants/", "offer-all/"); }
std::string AppConstants::timeSlotURL() { return endpoint("restaurants/", "time-slot/"); }
std::string AppConstants::bookingTimeSlotURL() { return endpoint("restaurants/", "booking-time-slot/"); }
std::string AppConstants::nearbyRestaurantsURL() { return endpoint("restaurants/", "nearby/"); }
std::string AppConstants::cartBulkURL() { return endpoint("cart/", "cart-bulk/"); }
std::string AppConstants::cartDeleteAllURL() { return endpoint("cart/", "delete-all/"); }
std::string AppConstants::paymentIntentURL() { return endpoint("cards/", "payment-intent/"); }
std::string AppConstants::applePaymentIntentURL() { return endpoint("cards/", "apple-payment-intent/"); }
std::string AppConstants::chatGeneralQuestionURL() { return endpoint("chat/", "chat-general-question/"); }
std::string AppConstants::chatOrderQuestionURL() { return endpoint("chat/", "chat-order-question"); }

}  // namespace yumbora
