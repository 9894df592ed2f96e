#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/View.h"

namespace yumbora {

// The loading overlay of the imperative screens: a large spinning indicator in "MainColor" over a view,
// taking every touch, optionally in a white box with a message over the dimmed screen.
class AppLoaderView {
public:
  // The tag of every overlay, by which hideLoader finds them.
  static constexpr int kOverlayTag = 10987;

  AppLoaderView() = delete;

  // Adds an overlay as the topmost subview of `host`, over whatever is there (overlays already shown
  // included). `compact` shrinks the overlay to the box's square in the middle of the screen.
  static void showLoader(platform::ui::uikit::View& host, bool whiteBackground, bool compact,
                         std::optional<std::string> message);
  // Removes every overlay that is a direct subview of `host` and forgets the message label.
  static void hideLoader(platform::ui::uikit::View& host);

  // The message label of the last overlay shown with a message, until the next hideLoader.
  static const std::shared_ptr<platform::ui::uikit::Label>& messageLabel();
};

}  // namespace yumbora
