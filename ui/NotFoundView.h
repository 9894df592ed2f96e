#pragma once

#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/State.h"
#include "platform/ui/text/Font.h"
#include "ui/ImageResource.h"

namespace yumbora {

// The empty state of a list: an illustration over a shadow picture, an optional heading and a centred
// explanation. The icon, heading and heading font are view state; the description always shows the latest value.
struct NotFoundView : platform::ui::View<NotFoundView> {
  platform::ui::State<ImageResource> imgIcon;
  platform::ui::State<std::string> title;
  platform::ui::State<platform::ui::Font> titleFont;
  std::string description;

  NotFoundView(ImageResource imgIcon, std::string title, platform::ui::Font titleFont, std::string description)
      : imgIcon(std::move(imgIcon)),
        title(std::move(title)),
        titleFont(std::move(titleFont)),
        description(std::move(description)) {}

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
