// With every area's screens installed, every page opens a screen of its own, except the pages whose areas are
// still to come. A page that gains its screen leaves the pending list; a page that loses it fails here.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/ScreenDirectory.h"
#include "program/InstalledScreens.h"

namespace yumbora {
namespace page_resolution_test {

const std::set<std::string> kPendingPages = {
    "writeReview",
    "myorder",
    "dinereceipt",
    "paymenthelp",
    "orderhelp",
    "accounthelp",
    "chatView",
    "usersreviewsView",
    "qrview",
    "reservationconfirmed",
    "editprofile",
    "settingview",
    "notificationSettingView",
    "help",
    "reservationrestaurantview",
    "chathelp",
    "contactyumbora",
    "becomepartnerView",
    "notificationView",
    "FQAView",
};

// The tabs and sheets areas open in each other whose screens are still to come.
const std::set<std::string> kPendingRoutes = {"ProfileViewNew", "ReviewWriteView", "TableReservationSubView"};

template <class... Routes>
std::set<std::string> unresolvedRoutes() {
  std::set<std::string> names;
  ((ScreenDirectory::shared().has<Routes>() ? void() : void(names.insert(Routes::screenName))), ...);
  return names;
}

TEST(PageResolutionTest, EveryPageAndRouteOpensAnInstalledScreenExceptThePendingOnes) {
  installScreens();
  std::set<std::string> unresolved;
  for (PageCase kind : allPageCases()) {
    // The four-tab shell is the shell's own screen.
    if (kind == PageCase::MainView) continue;
    if (!ScreenDirectory::shared().has(kind)) unresolved.insert(std::string(pageCaseName(kind)));
  }
  EXPECT_EQ(unresolved, kPendingPages);
  EXPECT_EQ((unresolvedRoutes<route::HomeTab, route::ExploreTab, route::AccountTab, route::SignIn, route::ReviewSheet,
                              route::ReservationSheet, route::BusinessInfoSheet, route::ChangeAddressSheet,
                              route::AddonsSheet>()),
            kPendingRoutes);
}

}  // namespace page_resolution_test
}  // namespace yumbora
