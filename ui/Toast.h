#pragma once

#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/ObservableObject.h"
#include "platform/ui/state/State.h"

namespace yumbora {

enum class ToastMessageType { info, error };

// A screen's toast state. Only `isShowing` announces its changes.
class ToastManager : public platform::ui::ObservableObject {
public:
  ToastManager() = default;

  platform::ui::Published<bool> isShowing{this, false};
  std::string message;
  ToastMessageType messageType = ToastMessageType::info;
};

// The toast box: the message verbatim in white on a dark rounded box, wrapping as it needs, at least 40 points
// from either side of what it is offered.
struct ToastView {
  std::string message;

  platform::ui::AnyView body() const;
};

// Lays a ToastView over the bottom of `content`, 40 points above its bottom edge, while `isShowing` is true, and
// clears the flag 2 seconds after the toast comes on screen. A toast that goes away sooner takes its hide with
// it, so the next one keeps its full 2 seconds.
struct ToastModifier : platform::ui::View<ToastModifier> {
  platform::ui::AnyView content;
  platform::ui::Binding<bool> isShowing;
  std::string message;

  ToastModifier(platform::ui::AnyView content, platform::ui::Binding<bool> isShowing, std::string message)
      : content(std::move(content)), isShowing(std::move(isShowing)), message(std::move(message)) {}

  platform::ui::AnyView body() const;

private:
  // The hide due for the toast on screen, if any.
  struct PendingHide {
    platform::foundation::DelayedTask task;
    ~PendingHide() { task.cancel(); }
  };
  platform::ui::State<std::shared_ptr<PendingHide>> pendingHide{std::make_shared<PendingHide>()};
};

}  // namespace yumbora
