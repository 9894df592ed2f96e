#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/Page.h"
#include "platform/ui/core/AnyView.h"

namespace yumbora {

// Where the shell finds the screens of the areas built on top of it (sign-in, addresses, discovery, basket,
// orders ...): each area adds its screens by the screen's own name ("SignInView", "HomeContentView"), and the
// program adds every area's screens before it starts (InstalledScreens.h). A name nobody added opens the page
// that says the screen is not available yet, so the shell never depends upwards.
class ScreenDirectory {
public:
  // Builds the screen for the page that opened it; tabs and covers that have no page of their own get the
  // plain page of the nearest case (a tab: `PageCase::MainView`).
  using Factory = std::function<platform::ui::AnyView(const Page&)>;

  static ScreenDirectory& shared();

  void add(const std::string& screenName, Factory factory);
  bool has(const std::string& screenName) const;
  // The screen, or the unavailable page naming it (with `detail` as the unavailable page's detail).
  platform::ui::AnyView make(const std::string& screenName, const Page& page, const std::string& detail = "") const;
  // Forgets every screen (tests that check the shell on its own).
  void clear() { factories_.clear(); }

private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace yumbora
