// What the notifications centre makes of the service's list: each entry decoded, the sections' lists, the
// page a tap opens and the date text. The input is the list's JSON (or one entry).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

#include "models/NotificationRecords.h"
#include "notifications/NotificationSections.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto value = yumbora::Json::parse(data, data + size, nullptr, false);
  if (value.is_discarded()) return 0;
  if (value.is_object()) value = yumbora::Json::array({value});
  std::vector<yumbora::NotificationModel> list;
  try {
    list = yumbora::decodeRecord<std::vector<yumbora::NotificationModel>>(value);
  } catch (const std::exception&) {
    return 0;
  }
  std::size_t listed = 0;
  for (const auto& section : yumbora::notificationSections()) {
    auto shown = yumbora::notificationsInSection(list, section);
    // Every section lists some of the notifications, never more than there are.
    if (!shown || shown->size() > list.size()) std::abort();
    if (section == "All") listed = shown->size();
  }
  if (listed != list.size()) std::abort();
  (void)yumbora::notificationsInSection(list, "Elsewhere");
  for (const auto& notification : list) {
    (void)yumbora::notificationDestination(notification);
    if (yumbora::notificationDateText(notification.created).empty()) std::abort();
  }
  return 0;
}
