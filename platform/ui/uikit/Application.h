#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::ui::uikit {

class ViewController;
class Window;

// The application object: its connected windows, the badge on its icon and the addresses it was asked to
// open (recorded, and handed to the desktop's opener when a window host installs one).
class Application {
public:
  static Application& shared();

  const std::vector<Window*>& windows() const { return windows_; }
  // The key window found last among the connected windows, or null.
  Window* keyWindow() const;
  // From the key window's root, the last presented controller; null without a key window or root.
  static ViewController* topViewController();

  int applicationIconBadgeNumber() const { return badge_; }
  void setApplicationIconBadgeNumber(int n) { badge_ = n; }

  // The address that opens the app's own page of the device's settings (permissions, notifications). It is
  // recorded like any opened address; no desktop has such a page, so it goes to no opener.
  static constexpr const char* openSettingsURLString = "app-settings:";

  // Only absolute http, https, tel and mailto addresses and the settings address open; the completion says
  // whether it did.
  void openURL(const std::string& url, std::function<void(bool)> completion = {});
  bool canOpenURL(const std::string& url) const;
  const std::vector<std::string>& openedURLs() const { return opened_; }
  void clearOpenedURLs() { opened_.clear(); }
  using URLOpener = std::function<void(const std::string&)>;
  void setURLOpener(URLOpener opener) { opener_ = std::move(opener); }

private:
  friend class Window;
  void connect(Window& window);
  void disconnect(Window& window);

  std::vector<Window*> windows_;
  int badge_ = 0;
  std::vector<std::string> opened_;
  URLOpener opener_;
};

}  // namespace platform::ui::uikit
