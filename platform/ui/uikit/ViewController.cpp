/*
 * Builds a controller's view on first access, tracks its appearance as a four-state machine and
 * forwards modal requests to a presentation host. Appearance changes come as a begin call followed
 * by an end call, and both pass from a container down to its children. Links to the parent,
 * presenter and window are raw pointers, so they must be cleared when the object they point to
 * goes away. The host is found by climbing those links to a window, with a standalone stack as the
 * fallback.
 */
#include "platform/ui/uikit/ViewController.h"

#include <algorithm>

#include "platform/ui/uikit/PresentationHost.h"
#include "platform/ui/uikit/Screen.h"
#include "platform/ui/uikit/Window.h"

namespace platform::ui::uikit {

ViewController::ViewController() = default;

ViewController::~ViewController() {
  // Children and the presented controller are shared and can outlive this one, so their raw back
  // pointers are cleared here.
  for (auto& child : children_) child->parent_ = nullptr;
  if (presented_) presented_->presenting_ = nullptr;
}

View& ViewController::view() {
  loadViewIfNeeded();
  return *view_;
}

std::shared_ptr<View> ViewController::viewPointer() {
  loadViewIfNeeded();
  return view_;
}

void ViewController::loadViewIfNeeded() {
  if (view_) return;
  if (sceneLoader_) {
    auto root = make<View>(Screen::main().bounds);
    root->setBackgroundColor(colors::white);
    // Stored before the loader runs, so a loader that calls view() gets this root instead of
    // starting the load again.
    view_ = root;
    sceneLoader_(*this, *root);
    root->layoutIfNeeded();
  } else {
    loadView();
    // An override of loadView may leave the view unset, but view() dereferences the pointer and
    // viewDidLoad expects a view.
    if (!view_) view_ = make<View>(Screen::main().bounds);
  }
  viewDidLoad();
}

void ViewController::loadView() {
  view_ = make<View>(Screen::main().bounds);
  view_->setBackgroundColor(colors::white);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  // A repeated request in the same direction is ignored, but a reversal midway is accepted:
  // Appearing goes straight to Disappearing, and the next end call reports only viewDidDisappear.
  if (appearing && (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing)) return;
  if (!appearing && (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing)) return;
  // Holds a shared controller alive in case a callback drops the last other reference; lock()
  // gives null instead of throwing when no shared pointer owns it.
  auto keep = weak_from_this().lock();
  loadViewIfNeeded();
  transitionAnimated_ = animated;
  appearance_ = appearing ? Appearance::Appearing : Appearance::Disappearing;
  if (appearing) {
    view_->layoutIfNeeded();
    viewWillAppear(animated);
  } else {
    viewWillDisappear(animated);
  }
  // Walks a copy, because callbacks may add or remove children and invalidate the iteration.
  for (auto& child : std::vector(children_)) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
  auto keep = weak_from_this().lock();
  if (appearance_ == Appearance::Appearing) {
    appearance_ = Appearance::Appeared;
    viewDidAppear(transitionAnimated_);
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    viewDidDisappear(transitionAnimated_);
  } else {
    // Without a matching begin there is nothing to finish, and the children are not visited
    // either.
    return;
  }
  for (auto& child : std::vector(children_)) child->endAppearanceTransition();
}

void ViewController::present(std::shared_ptr<ViewController> controller, bool animated,
                             std::function<void()> completion) {
  if (!controller) return;
  ViewController* presenter = this;
  while (presenter->parent_) presenter = presenter->parent_;
  presentationHost().present(*presenter, std::move(controller), animated, std::move(completion));
}

void ViewController::dismiss(bool animated, std::function<void()> completion) {
  // Climbs to the nearest container involved in a presentation. With A presenting B and B
  // presenting C, dismissing from B closes C, since presented_ is tested first; dismissing from C
  // closes C itself.
  ViewController* self = this;
  while (!self->presented_ && !self->presenting_ && self->parent_) self = self->parent_;
  if (self->presented_)
    presentationHost().dismiss(*self->presented_, animated, std::move(completion));
  else if (self->presenting_)
    presentationHost().dismiss(*self, animated, std::move(completion));
  else if (completion)
    completion();
}

void ViewController::addChild(std::shared_ptr<ViewController> child) {
  if (!child || child.get() == this) return;
  // Leaving the former parent first keeps the child in one list; adding an existing child again
  // moves it to the end.
  child->removeFromParent();
  child->parent_ = this;
  children_.push_back(std::move(child));
}

void ViewController::removeFromParent() {
  if (!parent_) return;
  // The parent's list may hold the last reference, so this one keeps the object alive until
  // parent_ is cleared below.
  auto keep = weak_from_this().lock();
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
  parent_ = nullptr;
}

Window* ViewController::window() const {
  const ViewController* c = this;
  while (true) {
    if (c->window_) return c->window_;
    if (c->parent_)
      c = c->parent_;
    else if (c->presenting_)
      c = c->presenting_;
    else
      return nullptr;
  }
}

PresentationHost& ViewController::presentationHost() const {
  if (Window* w = window()) return w->presentationHost();
  return PresentationStack::standalone();
}

}  // namespace platform::ui::uikit
