/*
 * Checks the service addresses: a service root, an API path and the endpoint's own path joined
 * into one text. The root can be replaced at run time and is shared by all address functions, so a
 * test that changes it affects whatever reads an address afterwards. One table of functions and
 * expected paths serves both the configured root and a replaced one.
 */
#include <gtest/gtest.h>

#include <future>

#include "config/BuildConfig.h"
#include "network/AppConstants.h"

namespace yumbora {
namespace app_constants_tests {

struct EndpointCase {
  const char* name;
  // Kept as a function, not as finished text, so the address is built when a test asks for it and
  // follows a root set after the table was made.
  std::string (*read)();
  const char* path;
};

// Paths are compared exactly, including whether they end in a slash: forgot-password-direct and
// chat-order-question do not.
const EndpointCase kEndpoints[] = {
    {"signupURL", AppConstants::signupURL, "users/signup/"},
    {"loginURL", AppConstants::loginURL, "users/login/"},
    {"userMeURL", AppConstants::userMeURL, "users/me/"},
    {"forgotPasswordURL", AppConstants::forgotPasswordURL, "users/forgot-password-direct"},
    {"offerAllURL", AppConstants::offerAllURL, "restaurants/offer-all/"},
    {"timeSlotURL", AppConstants::timeSlotURL, "restaurants/time-slot/"},
    {"bookingTimeSlotURL", AppConstants::bookingTimeSlotURL, "restaurants/booking-time-slot/"},
    {"nearbyRestaurantsURL", AppConstants::nearbyRestaurantsURL, "restaurants/nearby/"},
    {"cartBulkURL", AppConstants::cartBulkURL, "cart/cart-bulk/"},
    {"cartDeleteAllURL", AppConstants::cartDeleteAllURL, "cart/delete-all/"},
    {"paymentIntentURL", AppConstants::paymentIntentURL, "cards/payment-intent/"},
    {"applePaymentIntentURL", AppConstants::applePaymentIntentURL, "cards/apple-payment-intent/"},
    {"chatGeneralQuestionURL", AppConstants::chatGeneralQuestionURL, "chat/chat-general-question/"},
    {"chatOrderQuestionURL", AppConstants::chatOrderQuestionURL, "chat/chat-order-question"},
};

class AppConstantsTest : public ::testing::Test {
protected:
  // An empty text brings the configured root back. Without this, a test that fails early through
  // an exception could leave its own root to the tests after it.
  void TearDown() override { AppConstants::setServiceRoot(""); }
};

TEST_F(AppConstantsTest, EveryEndpointIsTheRootTheApiPathAndItsOwnPath) {
  for (const auto& endpoint : kEndpoints) {
    EXPECT_EQ(endpoint.read(), std::string(config::serviceRoot()) + "/V2/public/quillmere/" + endpoint.path)
        << endpoint.name;
  }
}

TEST_F(AppConstantsTest, AnotherServiceRootChangesSchemeAndHostOnly) {
  // The closing slash is dropped when the root is stored; otherwise joining it with "/V2" would
  // give a double slash.
  AppConstants::setServiceRoot("https://api.example.test:8443/");
  EXPECT_EQ(AppConstants::serviceRoot(), "https://api.example.test:8443");
  for (const auto& endpoint : kEndpoints) {
    EXPECT_EQ(endpoint.read(), std::string("https://api.example.test:8443/V2/public/quillmere/") + endpoint.path)
        << endpoint.name;
  }
  EXPECT_EQ(AppConstants::publicApiBase(), "https://api.example.test:8443/V2/public/api/");
  AppConstants::setServiceRoot("");
  EXPECT_EQ(AppConstants::serviceRoot(), config::serviceRoot());
}

TEST_F(AppConstantsTest, ReadsFromAnotherThreadGiveTheSameText) {
  // The async policy forces a separate thread; the default policy could run the call on this one.
  auto other = std::async(std::launch::async, [] { return AppConstants::loginURL(); });
  EXPECT_EQ(other.get(), AppConstants::loginURL());
}

}  // namespace app_constants_tests
}  // namespace yumbora
