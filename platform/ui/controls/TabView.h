#pragma once

#include <string>
#include <vector>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"

namespace platform::ui {

struct Tab {
  std::string title;
  std::string systemImage{};
  int tag = 0;
  AnyView content{};
};

enum class TabViewStyle {
  // A bar of buttons along the bottom.
  Automatic,
  // Pages side by side, moved by horizontal swipes, with index dots.
  Page,
};

struct TabViewOptions {
  TabViewStyle style = TabViewStyle::Automatic;
  bool barHidden = false;
  bool showsIndexDots = true;
};

// Shows the tab whose tag is `selection`; every tab keeps its state while another is shown.
AnyView TabView(Binding<int> selection, std::vector<Tab> tabs, TabViewOptions options = {});

}  // namespace platform::ui
