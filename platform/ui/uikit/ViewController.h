#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/uikit/View.h"

namespace platform::ui::uikit {

class PresentationHost;
class PresentationStack;
class Window;

enum class ModalPresentationStyle { Automatic, PageSheet, FormSheet, FullScreen, OverFullScreen };

// Owns a view tree and its life cycle: the view loads on first use (from its scene when it came from a
// storyboard), then viewDidLoad; appearing and disappearing are announced around each transition.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
  ViewController();
  virtual ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  virtual std::string className() const { return "UIViewController"; }

  // Loads the view when needed.
  View& view();
  std::shared_ptr<View> viewPointer();
  bool isViewLoaded() const { return view_ != nullptr; }
  void loadViewIfNeeded();
  // Makes the root view; the default is a white view of the screen's size.
  virtual void loadView();
  void setView(std::shared_ptr<View> view) { view_ = std::move(view); }
  // What a storyboard scene builds in place of loadView: the views, their layout and the outlets.
  void setSceneLoader(std::function<void(ViewController&, View& root)> loader) { sceneLoader_ = std::move(loader); }

  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}

  // The appearance calls, made once per transition whoever asks (windows, presentations, containers).
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();
  bool isVisible() const { return appearance_ == Appearance::Appeared; }

  ModalPresentationStyle modalPresentationStyle() const { return style_; }
  void setModalPresentationStyle(ModalPresentationStyle style) { style_ = style; }
  // Sheet styles (automatic, page, form) leave the presenter on screen.
  bool coversPresenter() const {
    return style_ == ModalPresentationStyle::FullScreen || style_ == ModalPresentationStyle::OverFullScreen;
  }

  // A child presents from its outermost container, as on the platform.
  void present(std::shared_ptr<ViewController> controller, bool animated, std::function<void()> completion = {});
  // Closes what this controller presents; when it presents nothing, closes the presentation it is in.
  void dismiss(bool animated, std::function<void()> completion = {});
  ViewController* presentedViewController() const { return presented_.get(); }
  ViewController* presentingViewController() const { return presenting_; }

  ViewController* parent() const { return parent_; }
  const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
  void addChild(std::shared_ptr<ViewController> child);
  void removeFromParent();

  // The window this controller is shown in, through its containers and presenters; null when in none.
  Window* window() const;
  PresentationHost& presentationHost() const;

  const std::string& title() const { return title_; }
  void setTitle(std::string t) { title_ = std::move(t); }
  const std::string& storyboardIdentifier() const { return storyboardIdentifier_; }
  void setStoryboardIdentifier(std::string id) { storyboardIdentifier_ = std::move(id); }

private:
  friend class PresentationStack;
  friend class Window;
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

  std::shared_ptr<View> view_;
  std::function<void(ViewController&, View&)> sceneLoader_;
  Appearance appearance_ = Appearance::Disappeared;
  bool transitionAnimated_ = false;
  ModalPresentationStyle style_ = ModalPresentationStyle::Automatic;
  std::shared_ptr<ViewController> presented_;
  ViewController* presenting_ = nullptr;
  ViewController* parent_ = nullptr;
  std::vector<std::shared_ptr<ViewController>> children_;
  Window* window_ = nullptr;
  std::string title_;
  std::string storyboardIdentifier_;
};

}  // namespace platform::ui::uikit
