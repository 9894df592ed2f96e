#include "platform/ui/uikit/AlertController.h"

#include "platform/ui/uikit/Screen.h"

namespace platform::ui::uikit {

AlertController::AlertController(std::optional<std::string> title, std::optional<std::string> message,
                                 AlertControllerStyle style)
    : title_(std::move(title)), message_(std::move(message)), style_(style) {
  // Alerts sit over their presenter, which stays on screen.
  setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

bool AlertController::chooseAction(std::size_t index) {
  if (index >= actions_.size()) return false;
  auto keep = weak_from_this().lock();
  AlertAction chosen = actions_[index];
  dismiss(true, [chosen] {
    if (chosen.handler) chosen.handler(chosen);
  });
  return true;
}

bool AlertController::chooseAction(const std::string& title) {
  for (std::size_t i = 0; i < actions_.size(); ++i)
    if (actions_[i].title == title) return chooseAction(i);
  return false;
}

void AlertController::loadView() {
  // A dimmed full-screen view; the card with the buttons is drawn by the window's presentation root.
  auto v = make<View>(Screen::main().bounds);
  v->setBackgroundColor(Color(0, 0, 0, 0.2));
  setView(v);
}

}  // namespace platform::ui::uikit
