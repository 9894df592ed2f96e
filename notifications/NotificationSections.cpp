/*
 * Sorts notifications into sections and decides what a tap on one opens, both from the title's
 * text. Sections search for a word within the title, while destinations compare the whole title,
 * so a notification can be listed under "Order" and still open nothing. The creation time is
 * turned into a short date separately.
 */
#include "notifications/NotificationSections.h"

#include <algorithm>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Text.h"

namespace yumbora {

namespace {

bool titleHolds(const std::string& title, const std::string& word) {
  return platform::foundation::text::localizedCaseInsensitiveContains(title, word);
}

}  // namespace

std::optional<std::vector<NotificationModel>> notificationsInSection(const std::vector<NotificationModel>& list,
                                                                     const std::string& section) {
  if (section == "All") return list;
  std::vector<std::string> words{section};
  // A chat's notifications are titled "New Chat Message" by a restaurant and "New Message from Support".
  if (section == "Chat")
    words.push_back("Message");
  else if (section != "Order" && section != "Reservation")
    return std::nullopt;
  // Each notification is tested once against all the words, so "New Chat Message", which holds
  // both chat words, is listed once.
  std::vector<NotificationModel> shown;
  for (const auto& notification : list)
    if (std::ranges::any_of(words, [&](const std::string& word) { return titleHolds(notification.title, word); }))
      shown.push_back(notification);
  return shown;
}

std::optional<Page> notificationDestination(const NotificationModel& notification) {
  // Lower-casing makes "Order Delivered" match, but the rest must be exact: "Order delivered
  // today" opens nothing.
  const auto title = platform::foundation::text::lowercased(notification.title);
  if (title == "order delivered" || title == "order rejected") {
    // Without an order id there is no receipt to open.
    if (notification.orderID <= 0) return std::nullopt;
    // The order model passed along is a blank one, so the id alone says which order is meant.
    return Page::dinereceipt(OrderModel(), notification.orderID);
  }
  if (title == "order accepted" || title == "order placed")
    return Page::myorder(OrderHistoryType::orderhistory, RestaurantDetailModel());
  if (title == "your reservation is accepted" || title == "your reservation has been placed" ||
      title == "your reservation is declined")
    return Page::plain(PageCase::reservationrestaurantview);
  return std::nullopt;
}

std::string notificationDateText(const std::string& created) {
  // The offset is part of the parsed time, and the result is written in the device's zone, so the
  // day can shift: 2024-03-05T23:30:00.000+0000 shows as 03/06/2024 two hours east of UTC.
  auto date = platform::foundation::DateFormatter::posix("yyyy-MM-dd'T'HH:mm:ss.SSSZ").date(created);
  if (!date) return "NA";
  return platform::foundation::DateFormatter("MM/dd/yyyy").string(*date);
}

}  // namespace yumbora
