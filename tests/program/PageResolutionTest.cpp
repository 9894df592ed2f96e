// With every area's screens installed, every page and every route between areas opens a screen of its own: none
// falls back to the page that says a screen is not available yet.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/ScreenDirectory.h"
#include "program/InstalledScreens.h"

namespace yumbora {
namespace page_resolution_test {

template <class... Routes>
std::set<std::string> unresolvedRoutes() {
  std::set<std::string> names;
  ((ScreenDirectory::shared().has<Routes>() ? void() : void(names.insert(Routes::screenName))), ...);
  return names;
}

TEST(PageResolutionTest, EveryPageAndRouteOpensAnInstalledScreen) {
  installScreens();
  std::set<std::string> unresolved;
  for (PageCase kind : allPageCases()) {
    // The four-tab shell is the shell's own screen.
    if (kind == PageCase::MainView) continue;
    if (!ScreenDirectory::shared().has(kind)) unresolved.insert(std::string(pageCaseName(kind)));
  }
  EXPECT_EQ(unresolved, std::set<std::string>{});
  EXPECT_EQ((unresolvedRoutes<route::HomeTab, route::ExploreTab, route::AccountTab, route::SignIn, route::ReviewSheet,
                              route::ReservationSheet, route::BusinessInfoSheet, route::ChangeAddressSheet,
                              route::DeliveryAddressSheet, route::AddonsSheet>()),
            std::set<std::string>{});
}

}  // namespace page_resolution_test
}  // namespace yumbora
