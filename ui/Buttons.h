#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Image.h"
#include "ui/ImageResource.h"

namespace yumbora {

// A text button that takes all the space it is offered, its label centred.
struct ButtonTextX {
  std::string text;
  platform::ui::Color textColor;
  platform::ui::Font font;
  bool showUnderLine = false;
  std::function<void()> action{};

  platform::ui::AnyView body() const;
};

// A text button at most `height` high, or, with an image, an image button that ignores `height`; both take the
// whole offered width.
struct ButtonX {
  std::string text;
  platform::ui::Color textColor;
  platform::ui::Font font;
  bool showUnderLine = false;
  std::optional<ImageResource> image{};
  double height = 0;
  std::function<void()> action{};

  platform::ui::AnyView body() const;
};

// An icon in its own colours beside a one-line text, on a fill that hugs them.
struct ButtonTextWithIconX {
  std::string text;
  platform::ui::Color textColor;
  platform::ui::Font font;
  std::optional<platform::ui::Image> icon{};
  platform::ui::Color backgroundColor;
  std::function<void()> action{};

  platform::ui::AnyView body() const;
};

// The same content centred in a fill that takes the whole offered frame.
struct ButtonTextWithIconFullFrameX {
  std::string text;
  platform::ui::Color textColor;
  platform::ui::Font font;
  std::optional<platform::ui::Image> icon{};
  platform::ui::Color backgroundColor;
  std::function<void()> action{};

  platform::ui::AnyView body() const;
};

// A square image button clipped to continuous corners of radius 20 whatever its size; the icon sits at its own
// size in a frame of 0.8 of the side.
struct RoundedButton {
  ImageResource imageName;
  platform::ui::Color backgroundColor;
  double size = 0;
  std::function<void()> buttonPressed{};

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
