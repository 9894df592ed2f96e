#pragma once

#include <functional>
#include <map>
#include <string>
#include <typeindex>

#include "app/Page.h"
#include "app/Routes.h"
#include "platform/ui/core/AnyView.h"

namespace yumbora {

// Where the shell and the areas find the screens of the areas built on top of the shell: each area adds the
// screens of its pages by the page's case, and the tabs and sheets others open in it by their route's type
// (Routes.h). The program adds every area's screens before it starts. A page or route nobody added opens the
// page that says the screen is not available yet, so the shell never depends upwards.
class ScreenDirectory {
public:
  using PageFactory = std::function<platform::ui::AnyView(const Page&)>;

  static ScreenDirectory& shared();

  void addPage(PageCase kind, PageFactory factory);
  bool has(PageCase kind) const;
  // The page's screen, or the unavailable page naming it (with `detail` as the unavailable page's detail).
  platform::ui::AnyView make(const Page& page, const std::string& detail = "") const;

  template <class Route>
  void add(std::function<platform::ui::AnyView(const Route&)> factory) {
    routes_[typeid(Route)] = [factory = std::move(factory)](const void* route) {
      return factory(*static_cast<const Route*>(route));
    };
  }
  template <class Route>
  bool has() const {
    return routes_.contains(typeid(Route));
  }
  // The route's screen, or the unavailable page naming it.
  template <class Route>
  platform::ui::AnyView make(const Route& route) const {
    auto found = routes_.find(typeid(Route));
    if (found != routes_.end()) return found->second(&route);
    if constexpr (requires { route.detail(); })
      return unavailable(Route::screenName, route.detail());
    else
      return unavailable(Route::screenName, "");
  }

  // Forgets every screen (tests that check the shell on its own).
  void clear();

private:
  static platform::ui::AnyView unavailable(const std::string& screenName, const std::string& detail);

  std::map<PageCase, PageFactory> pages_;
  std::map<std::type_index, std::function<platform::ui::AnyView(const void*)>> routes_;
};

}  // namespace yumbora
