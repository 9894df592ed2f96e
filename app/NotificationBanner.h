#pragma once

#include <string>

#include "platform/foundation/Json.h"
#include "platform/notifications/NotificationContent.h"
#include "platform/ui/core/AnyView.h"

namespace yumbora {

// A shown notification as the device draws it over the screen: the app's name, the title, the body and,
// when one is attached, its picture, on a rounded card below the status bar.
platform::ui::AnyView notificationBannerCard(const platform::notifications::NotificationContent& content);
// The card alone over a plain backdrop, as a picture of the notification shows it.
platform::ui::AnyView notificationBanner(const platform::notifications::NotificationContent& content);

// What automation tells of a shown notification: {"title", "body", "attachments": [{"identifier", "url",
// "type", "bytes"}]} ("bytes": the attached file's size, 0 when it cannot be read).
platform::foundation::Json describeShownNotification(const platform::notifications::Notification& notification);

// Draws the banner alone, at device size, into a PNG; false when it cannot be written.
bool writeNotificationPng(const platform::notifications::Notification& notification, const std::string& path,
                          double scale);

}  // namespace yumbora
