#pragma once

#include <string>
#include <string_view>

namespace yumbora {

// The fixed endpoint URLs of the service API, all built on one service root
// (scheme and host). The root comes from the build configuration and can be
// replaced at run time (`--service URL`, tests); every URL follows it.
class AppConstants {
public:
  AppConstants() = delete;

  static std::string serviceRoot();
  // An empty root restores the configured one. A trailing "/" is dropped.
  static void setServiceRoot(std::string_view root);

  // The service root followed by the app's API path ("/V2/public/quillmere/").
  static std::string apiBase();
  // The service root followed by the public API path ("/V2/public/api/").
  static std::string publicApiBase();

  static std::string signupURL();
  static std::string loginURL();
  static std::string userMeURL();
  // The diner records' family, "users/", followed by an id and what is asked of that record.
  static std::string usersURL();
  static std::string forgotPasswordURL();
  static std::string offerAllURL();
  static std::string timeSlotURL();
  static std::string bookingTimeSlotURL();
  static std::string nearbyRestaurantsURL();
  static std::string cartBulkURL();
  static std::string cartDeleteAllURL();
  static std::string paymentIntentURL();
  static std::string applePaymentIntentURL();
  static std::string chatGeneralQuestionURL();
  static std::string chatOrderQuestionURL();
};

// The role the service gives a diner's account; every account request names it.
inline constexpr int kCustomerRoleId = 5;

}  // namespace yumbora
