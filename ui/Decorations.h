#pragma once

#include "platform/ui/core/AnyView.h"

namespace yumbora {

// Turns content into a white card: standard padding, white fill, continuous corners of radius 10, a faint even
// grey shadow.
platform::ui::AnyView CardShadowBackground(const platform::ui::AnyView& content);

// A full-width rule broken in the middle by the caption "OR"; the two lines share what the caption leaves.
struct DividerWithText : platform::ui::View<DividerWithText> {
  platform::ui::AnyView body() const;
};

// A plain grey rule inset 30 points from both sides.
struct NormalDivider : platform::ui::View<NormalDivider> {
  platform::ui::AnyView body() const;
};

}  // namespace yumbora
