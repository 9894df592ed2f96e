#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/uikit/ViewController.h"

namespace platform::ui::uikit {

// A registry of scenes by storyboard name and identifier. A scene makes its controller and, when the
// controller's view loads, builds the views, lays them out and connects the outlets.
class Storyboard {
public:
  struct Scene {
    std::function<std::shared_ptr<ViewController>()> makeController;
    std::function<void(ViewController&, View& root)> buildViews;
  };

  static void registerScene(const std::string& storyboard, const std::string& identifier, Scene scene);
  // A scene whose controller is a T made with no arguments; `build` gets the T.
  template <class T>
  static void registerScene(const std::string& storyboard, const std::string& identifier,
                            std::function<void(T&, View& root)> build) {
    registerScene(storyboard, identifier,
                  Scene{[] { return std::make_shared<T>(); },
                        [build](ViewController& c, View& root) {
                          if (auto* typed = dynamic_cast<T*>(&c)) build(*typed, root);
                        }});
  }

  // Nothing for a storyboard with no scene registered.
  static std::optional<Storyboard> named(const std::string& name);
  const std::string& name() const { return name_; }

  // Null for an unknown identifier.
  std::shared_ptr<ViewController> instantiateViewController(const std::string& identifier) const;
  // Null too when the scene's controller is not a T.
  template <class T>
  std::shared_ptr<T> instantiate(const std::string& identifier) const {
    return std::dynamic_pointer_cast<T>(instantiateViewController(identifier));
  }

private:
  explicit Storyboard(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

}  // namespace platform::ui::uikit
