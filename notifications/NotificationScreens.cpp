/*
 * Registers the builders of two notification pages with the screen directory; each ignores the
 * page it is given and makes a new view.
 */
#include "notifications/NotificationScreens.h"

#include "notifications/NotificationSettingView.h"
#include "notifications/NotificationView.h"

namespace yumbora {

using platform::ui::AnyView;

void addNotificationScreens(ScreenDirectory& directory) {
  directory.addPage(PageCase::notificationView, [](const Page&) { return AnyView(NotificationView()); });
  directory.addPage(PageCase::notificationSettingView, [](const Page&) { return AnyView(NotificationSettingView()); });
}

}  // namespace yumbora
