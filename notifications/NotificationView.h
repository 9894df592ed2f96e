#pragma once

#include <string>
#include <vector>

#include "notifications/NotificationSections.h"
#include "notifications/NotificationViewModel.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The diner's notifications under the sections "All", "Chat", "Order" and "Reservation", loaded once per
// opening. The loading overlay covers the list only, so Back stays within reach while a load runs.
struct NotificationView : platform::ui::View<NotificationView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::StateObject<NotificationViewModel> notificationVM;
  platform::ui::State<std::vector<std::string>> arrNotificationSection{notificationSections()};
  platform::ui::State<std::string> selectionNotificationSection{"All"};
  platform::ui::State<bool> isFristTimeReload{true};

  static constexpr const char* kEmptyText =
      "You have no new notifications. Your notifications will appear here once you receive them.";
  static constexpr const char* kLoadFailedText = "Your notifications could not be loaded.";

  platform::ui::AnyView body() const;
  void handleAppear() const;
  void applySectionFilter() const;
  void selectSection(const std::string& section) const;

private:
  platform::ui::AnyView sectionTab(const std::string& section) const;
  platform::ui::AnyView list() const;
  platform::ui::AnyView loadFailure() const;
};

}  // namespace yumbora
