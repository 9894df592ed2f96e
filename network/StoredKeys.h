/*
 * Defines once the texts under which values are kept, so that a value's readers and writers cannot
 * drift apart in spelling. The text finds the stored value, not the constant's name: a constant
 * can be renamed freely, but a changed text no longer finds what was stored under the old one.
 */
#pragma once

#include <string_view>

// Keys of the values the app keeps in the keyed defaults.
namespace yumbora::StoredKey {

inline constexpr std::string_view userData = "userData";
// Read as an integer; the notification preferences are sent only when it is above zero.
inline constexpr std::string_view customerId = "customer_id";
inline constexpr std::string_view deviceToken = "device_token";
inline constexpr std::string_view selectedAddress = "selected_address";
inline constexpr std::string_view currentAddress = "current_address";
inline constexpr std::string_view selectedCard = "selected_card";
inline constexpr std::string_view selectedPaymentMode = "selected_payment_mode";
inline constexpr std::string_view cartRestaurant = "cart_restaurant";
inline constexpr std::string_view previousCart = "previous_cart";
// The text is spelled differently from the constant, and values are stored under exactly this
// spelling.
inline constexpr std::string_view restaurantWithCart = "restraurant_with_cart";
inline constexpr std::string_view restaurantData = "restraurant_data";
inline constexpr std::string_view siteSettings = "site_settings";
inline constexpr std::string_view siteReferral = "site_referral";
inline constexpr std::string_view dietary = "dietary";
inline constexpr std::string_view recentSearchRestaurant = "recentSearchRestaurant";
// Read as a flag; while it is false the notification settings neither refresh the profile nor send
// a change.
inline constexpr std::string_view isLogin = "is_login";
inline constexpr std::string_view isSocialLogin = "is_sociallogin";
inline constexpr std::string_view isWelcome = "is_welecome";
inline constexpr std::string_view isLocationManage = "is_locationManage";
inline constexpr std::string_view isLastOrderShowUp = "is_lastordershowup";
inline constexpr std::string_view userName = "UserName";
inline constexpr std::string_view remember = "Remember";
// The remembered password's keychain account.
inline constexpr std::string_view password = "Password";

}  // namespace yumbora::StoredKey
