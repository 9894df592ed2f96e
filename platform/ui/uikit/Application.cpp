/*
 * Keeps the process-wide list of connected windows and the record of opened addresses. The openURL
 * method asks canOpenURL, records an accepted address, hands it to the opener if one is set and
 * then reports the answer. Windows are held as plain pointers, so each must disconnect before it
 * is destroyed.
 */
#include "platform/ui/uikit/Application.h"

#include <algorithm>

#include "platform/foundation/Url.h"
#include "platform/ui/uikit/ViewController.h"
#include "platform/ui/uikit/Window.h"

namespace platform::ui::uikit {

Application& Application::shared() {
  static Application application;
  return application;
}

void Application::connect(Window& window) { windows_.push_back(&window); }

void Application::disconnect(Window& window) { std::erase(windows_, &window); }

Window* Application::keyWindow() const {
  // The loop runs to the end, so the window connected last wins if several are key.
  Window* found = nullptr;
  for (Window* w : windows_)
    if (w->isKeyWindow()) found = w;
  return found;
}

ViewController* Application::topViewController() {
  Window* key = shared().keyWindow();
  if (!key) return nullptr;
  ViewController* top = key->rootViewController();
  while (top && top->presentedViewController()) top = top->presentedViewController();
  return top;
}

bool Application::canOpenURL(const std::string& url) const {
  if (url == openSettingsURLString) return true;
  auto colon = url.find(':');
  // Without a colon, or with nothing before it, there is no scheme.
  if (colon == std::string::npos || colon == 0) return false;
  std::string scheme = url.substr(0, colon);
  // Schemes ignore case, so HTTPS passes as https.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  // Something must follow the colon: "tel:" is refused, "tel:5" accepted.
  if (scheme == "tel" || scheme == "mailto") return url.size() > colon + 1;
  if (scheme != "http" && scheme != "https") return false;
  return platform::foundation::Url::parse(url).has_value();
}

void Application::openURL(const std::string& url, std::function<void(bool)> completion) {
  bool opens = canOpenURL(url);
  if (opens) {
    opened_.push_back(url);
    if (opener_ && url != openSettingsURLString) opener_(url);
  }
  // Called before openURL returns, for refused addresses too.
  if (completion) completion(opens);
}

}  // namespace platform::ui::uikit
