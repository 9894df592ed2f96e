#pragma once

// The help screens on the headless host against the stand-in: reading what a box shows, dragging a sheet away,
// and a dismissal the screen under test can report.
#include <memory>
#include <string>

#include "platform/ui/UI.h"
#include "tests/support/ScreenTest.h"

namespace yumbora::testing {

class HelpScreenTest : public ScreenTest {
protected:
  HelpScreenTest() : ScreenTest("yumbora-help") {}

  // Shows `screen`, as a new screen each time, with a dismissal that counts in `dismissals`.
  void showCountingDismissals(platform::ui::AnyView screen) {
    auto count = dismissals;
    show(std::move(screen).id(++shownScreens_).environment([count](platform::ui::EnvironmentValues& values) {
      values.dismiss = platform::ui::DismissAction{[count] { ++*count; }};
    }));
    settle();
  }

  // The texts drawn at or under the element with `identifier`, joined by "|".
  std::string textsIn(const std::string& identifier) const {
    std::string joined;
    std::function<void(const platform::ui::Node&)> walk = [&](const platform::ui::Node& node) {
      if (node.typeName() == "Text" && node.primitive()) {
        const std::string described = node.primitive()->describe(node);
        const auto end = described.find("\" font=");
        if (!described.empty() && described[0] == '"' && end != std::string::npos) {
          if (!joined.empty()) joined += "|";
          joined += described.substr(1, end - 1);
        }
      }
      for (const auto& child : node.children()) walk(*child);
    };
    if (const auto* found = host->findIdentifier(identifier)) walk(*found);
    return joined;
  }

  // Drags the shown sheet down by its top edge far enough to close it.
  bool dragSheetAway() {
    const platform::ui::Node* sheet = host->findType("Presentation");
    if (!sheet) return false;
    const auto frame = sheet->frame();
    const platform::ui::Point from{frame.minX() + 30, frame.minY() + 8};
    const bool dragged = host->drag(from, {from.x, from.y + 300});
    settle();
    return dragged;
  }

  bool sheetShown() const { return host->findType("Presentation") != nullptr; }

  std::shared_ptr<int> dismissals = std::make_shared<int>(0);

private:
  int shownScreens_ = 0;
};

}  // namespace yumbora::testing
