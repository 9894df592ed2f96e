#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Page.h"
#include "models/NotificationRecords.h"

namespace yumbora {

inline const std::vector<std::string>& notificationSections() {
  static const std::vector<std::string> sections{"All", "Chat", "Order", "Reservation"};
  return sections;
}

// The notifications a section lists, in the list's order: "All" every one, "Order" and "Reservation" those
// whose title holds the word in any letter case, "Chat" those whose title holds "Chat" or "Message". Any other
// section: nothing (the caller keeps what it shows).
std::optional<std::vector<NotificationModel>> notificationsInSection(const std::vector<NotificationModel>& list,
                                                                     const std::string& section);

// The page a tapped notification opens, chosen by its whole lower-cased title: a delivered or rejected
// order's receipt (only with an order id), the order list for a placed or accepted one, the reservations
// for the three reservation phrases; nothing for any other title.
std::optional<Page> notificationDestination(const NotificationModel& notification);

// "MM/dd/yyyy" in the device's zone for a creation time like 2024-03-05T14:07:09.123+0000; "NA" otherwise.
std::string notificationDateText(const std::string& created);

}  // namespace yumbora
