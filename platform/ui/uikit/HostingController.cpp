/*
 * Shows a declarative view tree inside an imperative view controller. The hosting view builds its
 * tree on first use, and later calls to tree() bring its size and safe area up to date before
 * returning it. The tree's root is the controller's root view wrapped twice: in environment values
 * that carry its dismissal and the controller itself, then in a presentation root. Replacing the
 * root view or the environment renews that wrapping only once the view is loaded; before that the
 * values are just stored.
 */
#include "platform/ui/uikit/HostingController.h"

#include "platform/ui/presentation/PresentationRoot.h"
#include "platform/ui/presentation/WindowPresentationHost.h"
#include "platform/ui/uikit/Screen.h"
#include "platform/ui/uikit/Window.h"

namespace platform::ui::uikit {

namespace {
const char* const kHostingKey = "uikit.hostingController";
}

// On a screen 800 points high, a view at root y 0 with height 800 gets the screen's insets; one
// starting at y 100 gets none.
EdgeInsets HostingView::safeArea() const {
  // A view filling the screen keeps the screen's safe area.
  if (convertToRoot({0, 0}).y <= 0 && frame().height() >= Screen::main().bounds.height())
    return Screen::main().safeAreaInsets;
  return {};
}

ViewTree& HostingView::tree() {
  Size size = frame().size;
  if (!tree_) {
    tree_ = std::make_unique<ViewTree>(size, safeArea());
    // A new frame of the hosted tree is a change of this view for whatever shows it.
    tree_->onFrame = [this] { setNeedsDisplay(); };
    // After detach() there is no owner to ask, so a tree first built then has no root.
    if (owner_) tree_->setRoot(owner_->wrappedRoot());
  } else if (size != tree_->windowSize() || safeArea() != tree_->containerSafeArea()) {
    tree_->resize(size, safeArea());
  }
  return *tree_;
}

void HostingView::layoutSubviews() {
  // While the presentation root shows the content in the window's tree, calling tree() here would
  // build a second tree for the same root view.
  if (!owner_ || owner_->isShownByPresentationRoot()) return;
  tree().update();
}

void HostingView::drawContent(DisplayList& list, Rect frame) const {
  if (!tree_) return;
  // The tree's commands are relative to its own origin: with the frame at (20, 100), something
  // drawn at (5, 5) lands at (25, 105). The pop must follow, or later commands would be shifted
  // too.
  list.add(draw::PushTransform{.translation = frame.origin});
  for (const auto& c : tree_->displayList().commands) list.commands.push_back(c);
  list.add(draw::PopTransform{});
}

HostingController::HostingController(AnyView rootView) : rootView_(std::move(rootView)) {}

HostingController::~HostingController() {
  // The view is shared and can outlive the controller, so its raw back pointer is cleared. The
  // loaded check avoids creating a view during destruction.
  if (isViewLoaded())
    if (auto* v = dynamic_cast<HostingView*>(&view())) v->detach();
}

void HostingController::loadView() {
  auto v = make<HostingView>(*this);
  v->setFrame(Screen::main().bounds);
  v->setBackgroundColor(colors::white);
  setView(v);
}

ViewTree& HostingController::tree() {
  auto* v = dynamic_cast<HostingView*>(&view());
  return v->tree();
}

void HostingController::setRootView(AnyView rootView) {
  rootView_ = std::move(rootView);
  if (isViewLoaded()) tree().setRoot(wrappedRoot());
}

void HostingController::setEnvironment(std::function<void(EnvironmentValues&)> change) {
  // Replaces the previous change instead of adding to it, so this and inheritEnvironment override
  // each other.
  environment_ = std::move(change);
  if (isViewLoaded()) tree().setRoot(wrappedRoot());
}

void HostingController::inheritEnvironment(const EnvironmentValues& environment) {
  auto objects = environment.objects;
  auto custom = environment.custom;
  // The entry under this key names the controller around the source environment; hostedRoot puts
  // this controller there instead.
  custom.erase(kHostingKey);
  setEnvironment([objects, custom](EnvironmentValues& e) {
    for (auto& [type, object] : objects) e.objects[type] = object;
    for (auto& [key, value] : custom) e.custom[key] = value;
  });
}

std::shared_ptr<Presentations> HostingController::windowPresentations() {
  Window* shownIn = window();
  // Only the window's root controller shares the window's stack; for others the null makes
  // wrappedRoot build a presentation root without one.
  if (!shownIn || shownIn->rootViewController() != this) return nullptr;
  if (auto* shared = dynamic_cast<WindowPresentationHost*>(&shownIn->presentationHost()))
    return shared->presentations();
  // Controllers already presented on the window's own stack keep it.
  if (!shownIn->presentationHost().stack(*this).empty()) return nullptr;
  // Installed once: later calls find this host through the cast above and return the same
  // presentations.
  auto host = std::make_shared<WindowPresentationHost>();
  shownIn->setPresentationHost(host);
  return host->presentations();
}

AnyView HostingController::hostedRoot() {
  // The closures end up in the tree that this controller's view owns, so a strong pointer here
  // would be a cycle that keeps the controller alive.
  std::weak_ptr<ViewController> weak = weak_from_this();
  auto change = environment_;
  return rootView_.environment([weak, change](EnvironmentValues& e) {
    // Runs first, so inherited settings cannot replace the dismissal, presentation mode and
    // controller set below.
    if (change) change(e);
    auto close = [weak] {
      auto self = weak.lock();
      if (self && self->presentingViewController()) self->presentingViewController()->dismiss(true);
    };
    auto self = weak.lock();
    bool presented = self && self->presentingViewController();
    e.dismiss = DismissAction{close};
    e.presentationMode = PresentationMode{presented, close};
    e.custom[kHostingKey] = weak;
  });
}

AnyView HostingController::wrappedRoot() {
  // Inside the window's root the declarative presentations share the window's stack with the controllers;
  // a hosted view that already has a stack around it (a representable's context) presents on that one.
  AnyView content = hostedRoot();
  if (auto shared = windowPresentations()) return PresentationRoot(std::move(content), std::move(shared));
  return PresentationRoot(std::move(content));
}

std::shared_ptr<HostingController> hostingController(const EnvironmentValues& environment) {
  auto it = environment.custom.find(kHostingKey);
  if (it == environment.custom.end()) return nullptr;
  // The pointer form of any_cast gives null on another type instead of throwing. The type must be
  // exactly the one stored, a weak pointer to ViewController rather than to HostingController.
  auto* weak = std::any_cast<std::weak_ptr<ViewController>>(&it->second);
  if (!weak) return nullptr;
  // setContainerController can store a plain controller under the same key; the cast then gives
  // null, while containerController still returns it.
  return std::dynamic_pointer_cast<HostingController>(weak->lock());
}

std::shared_ptr<ViewController> containerController(const EnvironmentValues& environment) {
  auto it = environment.custom.find(kHostingKey);
  if (it == environment.custom.end()) return nullptr;
  auto* weak = std::any_cast<std::weak_ptr<ViewController>>(&it->second);
  return weak ? weak->lock() : nullptr;
}

void setContainerController(EnvironmentValues& environment, std::weak_ptr<ViewController> controller) {
  environment.custom[kHostingKey] = std::move(controller);
}

}  // namespace platform::ui::uikit
