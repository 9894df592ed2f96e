/*
 * Turns a tap on a label into an action sheet: the entry is built at the tap from a copy of the
 * items and handed to the Presentations found in the environment.
 */
#include "platform/ui/controls/Menu.h"

#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/views/Controls.h"

namespace platform::ui {

namespace {

struct MenuView : View<MenuView> {
  MenuView(AnyView l, std::vector<AlertButton> i) : label(std::move(l)), items(std::move(i)) {}
  AnyView label;
  std::vector<AlertButton> items;
  Environment<std::shared_ptr<Presentations>> presentations{Presentations::kEnvironmentKey, nullptr};

  AnyView body() const {
    return Button(label, [stack = *presentations, items = items] {
      // Without a Presentations in the environment a tap does nothing.
      if (!stack) return;
      PresentationEntry entry;
      entry.kind = PresentationKind::ActionSheet;
      entry.buttons = items;
      // A Cancel button is added unless the items bring one.
      bool hasCancel = false;
      for (const auto& item : items) hasCancel = hasCancel || item.role == ButtonRole::Cancel;
      if (!hasCancel) entry.buttons.push_back({"Cancel", ButtonRole::Cancel, {}});
      stack->present(std::move(entry));
    });
  }
};

}  // namespace

AnyView Menu(AnyView label, std::vector<AlertButton> items) {
  return AnyView(MenuView(std::move(label), std::move(items)));
}

}  // namespace platform::ui
