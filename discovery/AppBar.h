#pragma once

#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/State.h"

namespace yumbora {

// The two-segment header of explore: each title over a bar, in the main colour when its segment (1 or 2) is
// the selected `index`. A tap selects a segment; so does a horizontal swipe across the header.
struct AppBar : platform::ui::View<AppBar> {
  platform::ui::State<std::string> firstName;
  platform::ui::State<std::string> secondName;
  platform::ui::Binding<int> index;

  AppBar(std::string firstName, std::string secondName, platform::ui::Binding<int> index)
      : firstName(std::move(firstName)), secondName(std::move(secondName)), index(std::move(index)) {}

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
