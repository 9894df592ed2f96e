/*
 * Draws one notification as a card-shaped button and handles its tap. The body lays out title,
 * date and text from the held notification, and the button calls tapped, which asks
 * notificationDestination for a page and pushes it on the coordinator. A notification without a
 * destination is still drawn as a button, but its tap does nothing.
 */
#include "notifications/NotificationPushRowView.h"

#include "notifications/NotificationSections.h"
#include "platform/foundation/Log.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

void NotificationPushRowView::tapped() const {
  const auto& notification = notificationData.get();
  auto page = notificationDestination(notification);
  if (!page) return;
  // Logged before the push, because the page is moved away on the next line.
  if (page->kind() == PageCase::dinereceipt) platform::foundation::logLine(std::to_string(notification.orderID));
  coordinator->push(std::move(*page));
}

AnyView NotificationPushRowView::body() const {
  // The tap runs after this call has returned, so the button's closure holds its own copy of the
  // view rather than a pointer to it.
  const NotificationPushRowView self = *this;
  const auto& notification = notificationData.get();
  AnyView label =
      VStack({.alignment = Leading, .spacing = 10},
             {HStack({.alignment = Top},
                     {TextX{.text = notification.title, .textColor = theme::textColor(), .font = theme::medium(16)},
                      Spacer(),
                      AnyView(TextX{.text = notificationDateText(notification.created),
                                    .textColor = theme::textColor(),
                                    .font = theme::medium(16)})
                          .fixedSize()}),
              TextX{.text = notification.content, .textColor = theme::subdarkTextColor(), .font = theme::regular(16)}})
          .frame({.maxWidth = kInfinity, .alignment = alignment::leading})
          .padding(10);
  // The outline lies over the button, so it takes no hits and lets taps through. A stroke is
  // centred on its edge, and the padding of 1 leaves room for the half that falls outside.
  return Button(label, [self] { self.tapped(); })
      .overlay(AnyView(RoundedRectangle(12, CornerStyle::Continuous).stroke(theme::subdarkTextColor(), 1))
                   .allowsHitTesting(false))
      .padding(1)
      .accessibilityIdentifier("notification.row." + std::to_string(notification.id));
}

}  // namespace yumbora
