/*
 * Reads tap notifications into requests for the root view, and keeps the latest tap that arrives
 * while that view is not attached. After start, a tap received while detached replaces the held
 * one; attach then posts it again from the main run loop, so it reaches the view's observers as a
 * fresh tap would. Detaching does not discard a held tap.
 */
#include "app/PushTapObservers.h"

#include <cerrno>
#include <cstdlib>

#include "app/AppGlobals.h"
#include "network/NotificationNames.h"
#include "platform/foundation/RunLoop.h"

namespace yumbora {

std::optional<std::int64_t> readDecimalOrderId(const std::string& text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size()) return std::nullopt;
  // The digits are checked by hand because strtoll would also accept leading white space and stop
  // quietly at trailing text: " 12" and "12a" both fail here.
  for (std::size_t j = i; j < text.size(); ++j)
    if (text[j] < '0' || text[j] > '9') return std::nullopt;
  // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would
  // reject a good number.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

std::optional<PushTapRequest> readPushTap(const platform::foundation::Notification& notification) {
  using Cover = PushTapRequest::Cover;
  const std::string& name = notification.name;
  if (name == NotificationName::trackOrderClicked || name == NotificationName::orderReceiptClicked) {
    if (!notification.object.is_string()) return std::nullopt;
    auto id = readDecimalOrderId(notification.object.get<std::string>());
    // Order 0 names no order: there is nothing to track or to show a receipt of.
    if (!id || *id == 0) return std::nullopt;
    const bool tracking = name == NotificationName::trackOrderClicked;
    return PushTapRequest{tracking ? Cover::orderTracking : Cover::receipt, id, std::nullopt,
                          tracking ? "TrackOrder" : "OrderReceipt"};
  }
  if (name == NotificationName::restaurantChatClicked) {
    const auto& info = notification.userInfo;
    if (!info.is_object()) return std::nullopt;
    auto order = info.find("order_id");
    if (order == info.end() || !order->is_string()) return std::nullopt;
    auto id = readDecimalOrderId(order->get<std::string>());
    // Empty text, which routing sends for an absent order id, fails here; unlike for tracking and
    // receipts, 0 is accepted.
    if (!id) return std::nullopt;
    auto restaurant = info.find("restaurant_id");
    if (restaurant == info.end() || !restaurant->is_string()) return std::nullopt;
    return PushTapRequest{Cover::restaurantChat, id, restaurant->get<std::string>(), "RestaurantChat"};
  }
  if (name == NotificationName::adminChatClicked)
    return PushTapRequest{Cover::supportChat, std::nullopt, std::nullopt, "AdminChat"};
  return std::nullopt;
}

HeldPushTaps& HeldPushTaps::shared() {
  static HeldPushTaps taps;
  return taps;
}

void HeldPushTaps::start() {
  if (started_) return;
  started_ = true;
  auto& center = platform::foundation::NotificationCenter::defaultCenter();
  for (auto name : {NotificationName::trackOrderClicked, NotificationName::orderReceiptClicked,
                    NotificationName::restaurantChatClicked, NotificationName::adminChatClicked})
    observations_.push_back(
        center.observe(std::string(name), [this](const platform::foundation::Notification& n) { received(n); }));
}

void HeldPushTaps::received(const platform::foundation::Notification& notification) {
  // The repost reaches this listener too; `reposting_` keeps the tap from being held again should
  // an observer detach during it.
  if (attached_ || reposting_) return;
  held_ = notification;
}

void HeldPushTaps::attach() {
  attached_ = true;
  if (!held_) return;
  platform::foundation::RunLoop::main().post([this] {
    // Checked again because the view may have detached since attach, or an earlier queued turn may
    // have taken the tap. If detached, the tap stays held for the next attach.
    if (!attached_ || !held_) return;
    auto notification = std::move(*held_);
    // Moving the value out leaves the optional engaged, so it must be reset before posting or the
    // tap would be delivered again.
    held_.reset();
    reposting_ = true;
    platform::foundation::NotificationCenter::defaultCenter().post(notification);
    reposting_ = false;
  });
}

void HeldPushTaps::detach() { attached_ = false; }

}  // namespace yumbora
