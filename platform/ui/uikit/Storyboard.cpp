/*
 * Holds the process's scenes in one map behind one mutex; a `Storyboard` is only a name used to
 * look them up, and a controller receives its view builder to run later.
 */
#include "platform/ui/uikit/Storyboard.h"

#include <map>
#include <mutex>

namespace platform::ui::uikit {

namespace {
using Key = std::pair<std::string, std::string>;
// Built on first use, so scenes can be registered during static initialization in whatever order
// that runs.
std::map<Key, Storyboard::Scene>& scenes() {
  static std::map<Key, Storyboard::Scene> all;
  return all;
}
std::mutex& scenesMutex() {
  static std::mutex m;
  return m;
}
}  // namespace

void Storyboard::registerScene(const std::string& storyboard, const std::string& identifier, Scene scene) {
  std::lock_guard lock(scenesMutex());
  scenes()[{storyboard, identifier}] = std::move(scene);
}

std::optional<Storyboard> Storyboard::named(const std::string& name) {
  std::lock_guard lock(scenesMutex());
  for (const auto& [key, scene] : scenes())
    if (key.first == name) return Storyboard(name);
  return std::nullopt;
}

std::shared_ptr<ViewController> Storyboard::instantiateViewController(const std::string& identifier) const {
  Scene scene;
  {
    std::lock_guard lock(scenesMutex());
    auto it = scenes().find({name_, identifier});
    if (it == scenes().end()) return nullptr;
    // Copied so that the factory runs unlocked; one that itself uses a storyboard would otherwise
    // block on the mutex.
    scene = it->second;
  }
  auto controller = scene.makeController ? scene.makeController() : nullptr;
  if (!controller) return nullptr;
  controller->setStoryboardIdentifier(identifier);
  controller->setSceneLoader(scene.buildViews);
  return controller;
}

}  // namespace platform::ui::uikit
