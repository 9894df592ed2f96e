#pragma once

#include "app/Coordinator.h"
#include "models/NotificationRecords.h"
#include "platform/ui/UI.h"

namespace yumbora {

// One notification as an outlined card: title and date on the top line, the text below. A tap opens the
// order or reservation screen its title names (notificationDestination).
struct NotificationPushRowView : platform::ui::View<NotificationPushRowView> {
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::State<NotificationModel> notificationData;

  explicit NotificationPushRowView(NotificationModel notification) : notificationData(std::move(notification)) {}

  platform::ui::AnyView body() const;
  void tapped() const;
};

}  // namespace yumbora
