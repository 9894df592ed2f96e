#include "restaurant/MenuTopBarSlot.h"

namespace yumbora {

using namespace platform::ui;

AnyView MenuTopBarSlot::body() const {
  if (!visibility->shown.get() || searching) return EmptyView();
  return AnyView(menuTopBar(restaurant, actions))
      .padding(Top, menuTopBarMargin(topInset))
      .frame({.maxWidth = kInfinity})
      .background(colors::white)
      .shadow(Color(0, 0, 0, 0.1), 4);
}

}  // namespace yumbora
