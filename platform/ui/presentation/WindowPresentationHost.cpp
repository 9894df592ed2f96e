#include "platform/ui/presentation/WindowPresentationHost.h"

#include "platform/ui/uikit/AlertController.h"
#include "platform/ui/uikit/HostingController.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/ViewController.h"

namespace platform::ui {

namespace {

// The type of the representables showing presented controllers' views.
struct PresentedControllerView {};

ButtonRole roleFor(uikit::AlertActionStyle style) {
  switch (style) {
    case uikit::AlertActionStyle::Cancel:
      return ButtonRole::Cancel;
    case uikit::AlertActionStyle::Destructive:
      return ButtonRole::Destructive;
    case uikit::AlertActionStyle::Default:
      break;
  }
  return ButtonRole::Default;
}

AnyView controllerView(std::weak_ptr<uikit::ViewController> weak) {
  uikit::RepresentableSpec recipe;
  recipe.type = typeid(PresentedControllerView);
  recipe.makeView = [weak](uikit::RepresentableContext&) -> std::shared_ptr<uikit::View> {
    auto controller = weak.lock();
    return controller ? controller->viewPointer() : nullptr;
  };
  return uikit::makeRepresentable(std::move(recipe));
}

AnyView hostedView(std::weak_ptr<uikit::HostingController> weak) {
  auto hosting = weak.lock();
  if (!hosting) return AnyView();
  AnyView content = hosting->presentedContent().frame(
      FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top});
  // The controller's view colours the page behind the root view, as it would around its own tree.
  if (const auto& background = hosting->view().backgroundColor()) content = content.background(*background);
  return content;
}

}  // namespace

WindowPresentationHost::WindowPresentationHost(std::shared_ptr<Presentations> presentations)
    : presentations_(std::move(presentations)) {}

WindowPresentationHost::~WindowPresentationHost() {
  // The stack may outlive this host: its entries no longer reach it.
  for (auto& [controller, weak] : entries_)
    if (auto entry = weak.lock()) entry->onClose = {};
}

PresentationEntry WindowPresentationHost::entryFor(const std::shared_ptr<uikit::ViewController>& controller) {
  PresentationEntry entry;
  if (auto alert = std::dynamic_pointer_cast<uikit::AlertController>(controller)) {
    entry.kind = alert->preferredStyle() == uikit::AlertControllerStyle::ActionSheet ? PresentationKind::ActionSheet
                                                                                     : PresentationKind::Alert;
    entry.title = alert->alertTitle().value_or("");
    entry.message = alert->message().value_or("");
    // The card closes the alert before a button's action; choosing then runs only the action's handler.
    for (std::size_t i = 0; i < alert->actions().size(); ++i) {
      const auto& action = alert->actions()[i];
      entry.buttons.push_back({action.title, roleFor(action.style), [alert, i] { alert->chooseAction(i); }});
    }
    return entry;
  }
  entry.kind = PresentationKind::Controller;
  entry.sheetShaped = !controller->coversPresenter();
  // The controller's view draws its own background.
  entry.clearBackground = true;
  if (auto hosting = std::dynamic_pointer_cast<uikit::HostingController>(controller);
      hosting && hosting->isShownByPresentationRoot()) {
    std::weak_ptr<uikit::HostingController> weak = hosting;
    entry.content = [weak] { return hostedView(weak); };
  } else {
    std::weak_ptr<uikit::ViewController> weak = controller;
    entry.content = [weak] { return controllerView(weak); };
  }
  return entry;
}

bool WindowPresentationHost::present(uikit::ViewController& presenter, std::shared_ptr<uikit::ViewController> presented,
                                     bool animated, std::function<void()> completion) {
  if (!presented) return false;
  auto keep = presented;
  // Shown in the window's tree from the start, when a root shows this stack: the appearing view lays out no
  // tree of its own.
  auto* hosting = presentations_->isShown() ? dynamic_cast<uikit::HostingController*>(presented.get()) : nullptr;
  const bool wasShown = hosting && hosting->isShownByPresentationRoot();
  if (hosting) hosting->setShownByPresentationRoot(true);
  if (!chain_.present(presenter, std::move(presented), animated, {})) {
    if (hosting) hosting->setShownByPresentationRoot(wasShown);
    return false;
  }
  PresentationEntry entry = entryFor(keep);
  std::weak_ptr<uikit::ViewController> weak = keep;
  // Closed from the declarative side (a tap on an alert's button, something under it was dismissed): the
  // controller goes too.
  entry.onClose = [this, weak] {
    if (auto c = weak.lock()) {
      release(*c);
      chain_.dismiss(*c, false, {});
    }
  };
  entries_[keep.get()] = presentations_->present(std::move(entry));
  // Only now, so what the completion presents goes above this controller.
  if (completion) completion();
  return true;
}

std::shared_ptr<PresentationEntry> WindowPresentationHost::release(uikit::ViewController& controller) {
  std::shared_ptr<PresentationEntry> entry;
  if (auto it = entries_.find(&controller); it != entries_.end()) {
    entry = it->second.lock();
    entries_.erase(it);
  }
  if (auto* hosting = dynamic_cast<uikit::HostingController*>(&controller)) hosting->setShownByPresentationRoot(false);
  return entry;
}

void WindowPresentationHost::dismiss(uikit::ViewController& presented, bool animated,
                                     std::function<void()> completion) {
  auto keep = presented.weak_from_this().lock();
  std::shared_ptr<PresentationEntry> entry = release(presented);
  chain_.dismiss(presented, animated, {});
  // Declarative presentations above the controller close with it.
  if (entry) presentations_->dismiss(entry.get(), false);
  // Only once the stack is settled, so what the completion presents (an alert action's next screen) stays.
  if (completion) completion();
}

std::vector<uikit::ViewController*> WindowPresentationHost::stack(uikit::ViewController& root) const {
  return chain_.stack(root);
}

}  // namespace platform::ui
