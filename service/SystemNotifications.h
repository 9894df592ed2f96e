#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "service/ServiceContext.h"

namespace standin {

// The diner's notifications list ("system-notifications"): one entry per event the diner hears of, kept as
// records of the kind "system_notification" under the diner's id. "created" reads like
// 2026-03-05T14:07:09.000+0000 (UTC), which sorts as text.
inline constexpr const char* kSystemNotificationKind = "system_notification";
// The most notifications the list answers: the newest.
inline constexpr std::int64_t kNotificationsAnswered = 100;

struct SystemNotification {
  std::int64_t customerId = 0;
  std::string title;
  std::string content;
  std::int64_t orderId = 0;
  std::int64_t restaurantId = 0;
  std::string restaurantName;
};

std::string notificationTimeText(std::int64_t seconds);

// Writes an entry with a fresh id and the service's time. Nothing for a customer id of 0.
std::int64_t addSystemNotification(ServiceContext& context, const SystemNotification& entry);

// The entries the status changes and conversations write. The titles are the phrases the app routes by:
// "Order Placed", "Order Accepted", "Order Rejected", "Order Delivered" (any other status: "Order Update"),
// "Your Reservation has been placed", "... is Accepted", "... is Declined" ("Reservation Update").
std::string orderNotificationTitle(std::string_view status);
std::string bookingNotificationTitle(std::string_view status);
void noteOrderStatus(ServiceContext& context, const Json& order, std::string_view status);
void noteBookingStatus(ServiceContext& context, const Json& booking, std::string_view status);
// A restaurant (or, with `fromSupport`, the support team) wrote to the diner.
void noteConversationMessage(ServiceContext& context, std::int64_t customerId, std::int64_t restaurantId,
                             const std::string& restaurantName, std::int64_t orderId, bool fromSupport);

// GET {api}system-notifications: the caller's entries, newest first, as a bare list.
void registerSystemNotificationEndpoints(Router& router, ServiceContext& context);

}  // namespace standin
