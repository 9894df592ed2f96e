/*
 * Ties the tab bar calls to a view's appearance: each wrapper passes its content on with an
 * `onAppear` action, and the free functions pick the wrapper. If several such views appear in
 * turn, the last call decides the bar's state.
 */
#include "ui/TabBarVisibility.h"

#include "ui/TabBarOperations.h"

namespace yumbora {

using namespace platform::ui;

AnyView HiddenTabBar::body() const {
  return content.padding(0).onAppear([animated = animated] { hideTabBar(animated); });
}

AnyView ShowTabBar::body() const {
  return content.padding(0).onAppear([animated = animated] { showTabBar(animated); });
}

AnyView tabBarShown(const AnyView& content, bool animated) {
  return ShowTabBar{.content = content, .animated = animated};
}

AnyView tabBarHidden(const AnyView& content, bool animated) {
  return HiddenTabBar{.content = content, .animated = animated};
}

AnyView tabBarVisibility(const AnyView& content, bool hidden, bool animated) {
  return hidden ? tabBarHidden(content, animated) : tabBarShown(content, animated);
}

}  // namespace yumbora
