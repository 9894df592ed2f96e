/*
 * Reads a push payload leniently: a missing or wrongly typed field leaves its default, and the
 * payload itself is kept whole in any case.
 */
#include "platform/notifications/NotificationContent.h"

namespace platform::notifications {

namespace {

std::string textMember(const Json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

NotificationContent NotificationContent::fromPushPayload(const Json& payload) {
  NotificationContent content;
  content.userInfo = payload;
  if (!payload.is_object()) return content;
  auto aps = payload.find("aps");
  if (aps == payload.end() || !aps->is_object()) return content;
  if (auto alert = aps->find("alert"); alert != aps->end()) {
    if (alert->is_string()) {
      content.body = alert->get<std::string>();
    } else if (alert->is_object()) {
      content.title = textMember(*alert, "title");
      content.body = textMember(*alert, "body");
    }
  }
  // Only an integer counts: 0 is kept as a badge of zero, while "3" or 3.5 leaves the badge unset.
  if (auto badge = aps->find("badge"); badge != aps->end() && badge->is_number_integer())
    content.badge = badge->get<std::int64_t>();
  content.sound = textMember(*aps, "sound");
  // The number 1 and the boolean true both switch this on; the text "1" does not.
  if (auto flag = aps->find("mutable-content"); flag != aps->end())
    content.mutableContent = (flag->is_number_integer() && flag->get<std::int64_t>() == 1) || *flag == true;
  return content;
}

}  // namespace platform::notifications
