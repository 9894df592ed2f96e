#pragma once

#include <functional>
#include <memory>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/core/ViewTree.h"
#include "platform/ui/uikit/ViewController.h"

namespace platform::ui {
class Presentations;
}

namespace platform::ui::uikit {

class HostingController;

// The view of a hosting controller: a declarative tree laid out at the view's size and drawn in its place.
class HostingView : public View {
public:
  explicit HostingView(HostingController& owner) : owner_(&owner) {}
  std::string className() const override { return "HostingView"; }
  // The tree, at the view's present size: a new size lays the same tree out again, its state kept.
  ViewTree& tree();
  void layoutSubviews() override;
  void detach() { owner_ = nullptr; }

protected:
  void drawContent(DisplayList& list, Rect frame) const override;

private:
  HostingController* owner_;
  EdgeInsets safeArea() const;
  std::unique_ptr<ViewTree> tree_;
};

// Puts a declarative view inside a controller. Its views can close the presentation the controller is in
// (dismiss, presentation mode) and read the environment handed down from where it was made.
class HostingController : public ViewController {
public:
  explicit HostingController(AnyView rootView);
  ~HostingController() override;
  std::string className() const override { return "UIHostingController"; }

  void setRootView(AnyView rootView);
  const AnyView& rootView() const { return rootView_; }
  // Settings applied to the environment of the root view (shared objects and values of the enclosing tree).
  void setEnvironment(std::function<void(EnvironmentValues&)> change);
  // Shares the objects and the app's own values of `environment` (a representable's context) with the root.
  void inheritEnvironment(const EnvironmentValues& environment);
  // The tree showing the root view (loads the view).
  ViewTree& tree();

  // While this controller is presented on a window's shared stack, the window's presentation root shows the
  // root view in the window's own tree (so the window's touches, typing and lookups reach it), and the
  // controller's view lays out no tree of its own. `presentedContent` is what that root shows.
  void setShownByPresentationRoot(bool shown) { shownByPresentationRoot_ = shown; }
  bool isShownByPresentationRoot() const { return shownByPresentationRoot_; }
  AnyView presentedContent() { return hostedRoot(); }

  void loadView() override;

private:
  friend class HostingView;
  // The root view with what it reads from this controller (its dismissal, the inherited environment).
  AnyView hostedRoot();
  // The root in a presentation root, which shares the window's stack when this is the window's root.
  AnyView wrappedRoot();
  std::shared_ptr<Presentations> windowPresentations();
  AnyView rootView_;
  std::function<void(EnvironmentValues&)> environment_;
  bool shownByPresentationRoot_ = false;
};

// The hosting controller a declarative view was placed in, from its environment; null outside one.
std::shared_ptr<HostingController> hostingController(const EnvironmentValues& environment);
// The controller that controllers shown by representables in a declarative view become children of (so
// they present through its window): the hosting controller around the view, or the root controller a
// window host gave its content (see `setContainerController`); null outside both.
std::shared_ptr<ViewController> containerController(const EnvironmentValues& environment);
void setContainerController(EnvironmentValues& environment, std::weak_ptr<ViewController> controller);

}  // namespace platform::ui::uikit
