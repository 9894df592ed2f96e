#pragma once

// The looping "no_message" animation that stands in an empty chat and an empty list of chats.

#include "platform/ui/uikit/Representable.h"
#include "ui/AnimationView.h"

namespace yumbora {

struct NoMessageAnimation : platform::ui::uikit::ViewRepresentable<NoMessageAnimation> {
  std::shared_ptr<AnimationView> makeUIView(Context&) const;
  void updateUIView(AnimationView&, Context&) const {}
};

// The animation in its 300-point square with a line under it, for an empty chat or list.
platform::ui::AnyView noMessagePanel(const std::string& line, const std::string& identifier);

}  // namespace yumbora
