#pragma once

#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {
class Node;
class ViewTree;
}  // namespace platform::ui

namespace platform::ui::uikit {

// Ends editing when the person touches outside the text input that has the focus, once the app has
// turned that on. A touch on any text input (the focused one or another, which then takes the focus)
// leaves editing alone. The touch itself still goes where it lands.
class KeyboardManager {
public:
  static KeyboardManager& shared();

  bool resignOnTouchOutside() const { return resignOnTouchOutside_; }
  void setResignOnTouchOutside(bool on) { resignOnTouchOutside_ = on; }

  // Hosts call this with every tap's drawn window point before they deliver it. True when it ended
  // editing (the focused declarative field lost the focus, or the imperative first responder resigned).
  bool touchBegan(ViewTree& tree, Point point);

private:
  bool resignOnTouchOutside_ = false;
};

}  // namespace platform::ui::uikit
