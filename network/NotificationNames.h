#pragma once

#include <string_view>

// The app's own notification names on the default notification centre.
namespace yumbora::NotificationName {

inline constexpr std::string_view orderNotification = "OrderNotification";
inline constexpr std::string_view reservationNotification = "ReservationNotification";
// A booking push the diner opened: the reservations list comes up.
inline constexpr std::string_view reservationClicked = "ReservationClicked";
inline constexpr std::string_view trackOrderClicked = "TrackOrderClicked";
inline constexpr std::string_view orderReceiptClicked = "OrderReceiptClicked";
inline constexpr std::string_view restaurantChatClicked = "RestaurantChatClicked";
inline constexpr std::string_view adminChatClicked = "AdminChatClicked";
inline constexpr std::string_view appInOffline = "AppInOffline";
inline constexpr std::string_view fetchUserProfileData = "kFetchUserProfileData";
inline constexpr std::string_view sitSettingFetch = "SitSettingfetch";
inline constexpr std::string_view forceLogout = "ForceLogout";
inline constexpr std::string_view reviewGet = "ReviewGet";
inline constexpr std::string_view addonChanged = "AddonChanged";
inline constexpr std::string_view getMessageCount = "getMessageCount";
// A chat push shown while the app is in front; user info "type" ("restaurantchat" or "quillmerechat") and,
// for a restaurant's chat, "order_id" and "restaurant_id" as text.
inline constexpr std::string_view chatNotification = "ChatNotification";

}  // namespace yumbora::NotificationName
