#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/State.h"

namespace yumbora {

// The value type of an overlay made without a value.
struct NoAlertValue {
  friend bool operator==(const NoAlertValue&, const NoAlertValue&) = default;
};

namespace alert_detail {

// What the two forms share once their inputs are resolved; built in CustomAlertView.cpp.
struct AlertFrame {
  platform::ui::Binding<bool> isPresented;
  platform::ui::State<bool> isAnimating;
};
// Clears the card, then the presentation flag.
void dismiss(const AlertFrame& frame);
platform::ui::AnyView alertFrame(const AlertFrame& frame, const platform::ui::AnyView& card);
platform::ui::AnyView twoButtonCard(const AlertFrame& frame, const std::string& image,
                                    const std::optional<platform::ui::AnyView>& message,
                                    const std::string& actionTextKey, std::function<void()> confirm);
platform::ui::AnyView oneButtonCard(const std::optional<platform::ui::AnyView>& title,
                                    const std::optional<platform::ui::AnyView>& message,
                                    const std::string& actionTextKey, std::function<void()> confirm);

}  // namespace alert_detail

// The app's own two-button alert: a dimmed backdrop and a card with an optional round icon, a message, "Cancel"
// and a confirm button. Shown as the whole content of a full-screen cover bound to `isPresented`. Both buttons
// clear the flag; confirm then calls `actionWithValue` with `data` when both are there, otherwise `action`.
// The text keys are view state: an overlay on screen keeps the keys it was first shown with. `titleKey` is kept
// but not drawn: the card's rows are the icon, the message and the buttons.
template <class Value = NoAlertValue, class Content = platform::ui::AnyView>
struct CustomAlertView : platform::ui::View<CustomAlertView<Value, Content>> {
  platform::ui::Binding<bool> isPresented;
  platform::ui::State<std::string> titleKey;
  platform::ui::State<std::string> actionTextKey;
  std::optional<Value> data{};
  std::function<void(const Value&)> actionWithValue{};
  std::function<Content(const Value&)> messageWithValue{};
  std::function<void()> action{};
  std::function<Content()> message{};
  platform::ui::State<bool> isAnimating{false};
  // Asset name of the icon; empty: no icon row.
  platform::ui::Binding<std::string> image;

  CustomAlertView(std::string titleKey, platform::ui::Binding<bool> isPresented,
                  platform::ui::Binding<std::string> image, std::string actionTextKey,
                  std::function<void()> action = {}, std::function<Content()> message = {},
                  std::optional<Value> data = std::nullopt, std::function<void(const Value&)> actionWithValue = {},
                  std::function<Content(const Value&)> messageWithValue = {})
      : isPresented(std::move(isPresented)),
        titleKey(std::move(titleKey)),
        actionTextKey(std::move(actionTextKey)),
        data(std::move(data)),
        actionWithValue(std::move(actionWithValue)),
        messageWithValue(std::move(messageWithValue)),
        action(std::move(action)),
        message(std::move(message)),
        image(std::move(image)) {}

  platform::ui::AnyView body() const {
    const alert_detail::AlertFrame frame{isPresented, isAnimating};
    std::optional<platform::ui::AnyView> shownMessage;
    if (data && messageWithValue)
      shownMessage = platform::ui::AnyView(messageWithValue(*data));
    else if (message)
      shownMessage = platform::ui::AnyView(message());
    auto confirm = [frame, data = data, actionWithValue = actionWithValue, action = action] {
      alert_detail::dismiss(frame);
      if (data && actionWithValue)
        actionWithValue(*data);
      else if (action)
        action();
    };
    return alert_detail::alertFrame(
        frame, alert_detail::twoButtonCard(frame, image.get(), shownMessage, actionTextKey.get(), confirm));
  }
};

// The app's own one-button alert: a dimmed backdrop and a card with an optional title, an optional message and
// one red confirm button, which clears `isPresented` and then calls `action`. The backdrop takes no taps, so the
// button is the only way out. The confirm key is view state, as in CustomAlertView.
template <class Content = platform::ui::AnyView>
struct CustomAlert : platform::ui::View<CustomAlert<Content>> {
  platform::ui::Binding<bool> isPresented;
  platform::ui::State<std::string> actionTextKey;
  std::function<void()> action{};
  std::function<Content()> title{};
  std::function<Content()> message{};
  platform::ui::State<bool> isAnimating{false};

  CustomAlert(platform::ui::Binding<bool> isPresented, std::string actionTextKey, std::function<void()> action = {},
              std::function<Content()> title = {}, std::function<Content()> message = {})
      : isPresented(std::move(isPresented)),
        actionTextKey(std::move(actionTextKey)),
        action(std::move(action)),
        title(std::move(title)),
        message(std::move(message)) {}

  platform::ui::AnyView body() const {
    const alert_detail::AlertFrame frame{isPresented, isAnimating};
    auto built = [](const std::function<Content()>& make) {
      return make ? std::optional<platform::ui::AnyView>(platform::ui::AnyView(make())) : std::nullopt;
    };
    auto confirm = [frame, action = action] {
      alert_detail::dismiss(frame);
      if (action) action();
    };
    return alert_detail::alertFrame(
        frame, alert_detail::oneButtonCard(built(title), built(message), actionTextKey.get(), confirm));
  }
};

}  // namespace yumbora
