#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/State.h"

namespace yumbora {

enum class HeaderTypes { normal, normalWithLiner, bottomLinder, tabbarheader, rightToLeft, center };

// The title bar screens draw at the top of their content. Every input is view state: a header already on screen
// keeps the layout, title and closures it was first shown with. A header made by `followingTitle` shows the
// title it is given at each redraw instead; its other inputs stay as first shown.
struct HeaderView : platform::ui::View<HeaderView> {
  platform::ui::State<HeaderTypes> headerType;
  platform::ui::State<std::string> headerTitle;
  platform::ui::State<std::function<void()>> backToAction;
  platform::ui::State<std::function<void()>> qrAction;
  platform::ui::State<std::function<void()>> notiAction;

  HeaderView(HeaderTypes headerType, std::string headerTitle, std::function<void()> backToAction = {},
             std::function<void()> qrAction = {}, std::function<void()> notiAction = {})
      : headerType(headerType),
        headerTitle(std::move(headerTitle)),
        backToAction(std::move(backToAction)),
        qrAction(std::move(qrAction)),
        notiAction(std::move(notiAction)) {}

  static HeaderView followingTitle(HeaderTypes headerType, std::string headerTitle,
                                   std::function<void()> backToAction = {}, std::function<void()> qrAction = {},
                                   std::function<void()> notiAction = {});

  platform::ui::AnyView body() const;

private:
  // Set only by `followingTitle`: the title of this redraw.
  std::optional<std::string> followedTitle_;

  platform::ui::AnyView layout() const;
};

}  // namespace yumbora
