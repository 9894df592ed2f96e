#include "platform/ui/core/AnyView.h"

#include "platform/ui/core/GroupContent.h"

namespace platform::ui {

// The empty view is a group without children.
AnyView::AnyView() {
  static const auto empty = std::make_shared<const GroupContent>(std::vector<AnyView>{});
  content_ = empty;
}

}  // namespace platform::ui
