#pragma once

#include <string>
#include <vector>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/State.h"
#include "platform/ui/text/Font.h"

namespace yumbora {

// A row of text tabs sharing the width equally, the tab whose text equals `selected` marked by an indicator line.
// The list, the selected font and the base-line flag are view state: a control already on screen keeps its first
// values; only `selected` stays tied to the screen.
struct SegmentView : platform::ui::View<SegmentView> {
  platform::ui::State<std::vector<std::string>> segmentList;
  platform::ui::Binding<std::string> selected;
  platform::ui::State<platform::ui::Font> fontSize;
  platform::ui::State<bool> defualtUnderline;

  SegmentView(std::vector<std::string> segmentList, platform::ui::Binding<std::string> selected,
              platform::ui::Font fontSize, bool defualtUnderline)
      : segmentList(std::move(segmentList)),
        selected(std::move(selected)),
        fontSize(std::move(fontSize)),
        defualtUnderline(defualtUnderline) {}

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
