#include "restaurant/MenuTopBarSlot.h"

namespace yumbora {

using namespace platform::ui;

AnyView MenuTopBarSlot::body() const {
  if (!visibility->shown.get() || searching) return EmptyView();
  return AnyView(menuTopBar(restaurant, actions))
      .padding(Top, menuTopBarMargin(topInset))
      .frame({.maxWidth = kInfinity})
      .background(colors::white)
      // Held to its opaque ground, the bar casts the shadow of that rectangle, which the painter keeps blurred
      // once for every bar of its size; else its first frame blurs the whole bar, pictures and text included.
      .clipShape(Rectangle())
      .shadow(Color(0, 0, 0, 0.1), 4);
}

}  // namespace yumbora
