#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"

namespace yumbora {

// An order id text as a decimal integer: an optional sign, then one or more digits and nothing else, within
// 64 bits. Nothing for any other text.
std::optional<std::int64_t> readDecimalOrderId(const std::string& text);

// What a tapped push asks the root view to open.
struct PushTapRequest {
  enum class Cover { orderTracking, receipt, restaurantChat, supportChat };
  Cover cover;
  // Where the observer stores a new order id (and restaurant id); nothing when it keeps them.
  std::optional<std::int64_t> orderId;
  std::optional<std::string> restaurantId;
  // The screen name that, when on top, keeps the cover from opening.
  std::string screenOnTop;
};

// The root view's reading of one of the four tap notifications: nothing when the notification's payload is
// missing, of the wrong kind, empty or not a number.
std::optional<PushTapRequest> readPushTap(const platform::foundation::Notification& notification);

// Keeps the last tap notification posted while the root view's observers are not attached (the splash or a
// gate screen is showing) and posts it again once they are.
class HeldPushTaps {
public:
  static HeldPushTaps& shared();
  // Starts listening (once per run).
  void start();
  // The navigation stack's observers came on screen: they get the kept notification on the next turn.
  void attach();
  void detach();
  bool isHolding() const { return held_.has_value(); }

private:
  void received(const platform::foundation::Notification& notification);
  bool attached_ = false;
  bool started_ = false;
  bool reposting_ = false;
  std::optional<platform::foundation::Notification> held_;
  std::vector<platform::foundation::NotificationObservation> observations_;
};

}  // namespace yumbora
