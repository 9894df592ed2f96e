// The destination factory and the navigation model: every page builds its screen, or the page that says the
// screen is not available yet; pages compare equal and still take their own places on the path.
#include <gtest/gtest.h>

#include <set>

#include "app/Coordinator.h"
#include "app/Page.h"
#include "app/RootPopupViewModel.h"
#include "app/UnavailableScreen.h"
#include "tests/app/AppShellFixture.h"

namespace yumbora {
namespace destination_factory_test {

using platform::ui::AnyView;
using testing::AppShell;

TEST(PageTest, HasFiftyOneCasesTwentyWithAPayloadAndAllPagesCompareAndHashAlike) {
  ASSERT_EQ(allPageCases().size(), kPageCaseCount);
  std::set<std::string_view> names;
  int withPayload = 0;
  for (PageCase kind : allPageCases()) {
    names.insert(pageCaseName(kind));
    if (!std::holds_alternative<std::monostate>(Page::plain(kind).payload())) ++withPayload;
  }
  EXPECT_EQ(names.size(), kPageCaseCount);
  EXPECT_EQ(withPayload, 20);
  const Page a = Page::orderTrackVview(4, {}, true), b = Page::plain(PageCase::signin);
  EXPECT_TRUE(a == b);
  EXPECT_EQ(std::hash<Page>{}(a), std::hash<Page>{}(b));
}

TEST(CoordinatorTest, StartsEmptyAndPushingTheSamePageTwiceAddsTwoPages) {
  Coordinator coordinator;
  EXPECT_TRUE(coordinator.path.get().empty());
  EXPECT_EQ(coordinator.tab, "ic_addresshome1");
  EXPECT_FALSE(coordinator.isBasket);
  EXPECT_FALSE(coordinator.isSignIn());
  int announcements = 0;
  auto watch = coordinator.objectWillChange().connect([&] { ++announcements; });
  const Page page = Page::dinereceipt({}, 7);
  coordinator.push(page);
  coordinator.push(page);
  ASSERT_EQ(coordinator.path.get().size(), 2u);
  EXPECT_EQ(coordinator.path.get()[1].as<page::DineReceipt>()->orderId, 7);
  EXPECT_EQ(announcements, 2);
  coordinator.removeLast();
  EXPECT_EQ(coordinator.path.get().size(), 1u);
  coordinator.isSignInBinding().set(true);
  EXPECT_TRUE(coordinator.isSignIn());
  const RootPopupViewModel gates;
  EXPECT_FALSE(gates.isForceFullyUpdate.get() || gates.isInAppUpdate.get() || gates.isAppInMaintenance.get());
}

// Every page on the stack, one at a time: the tab shell for MainView, the unavailable page for the rest.
TEST_F(AppShell, EveryPageOpensItsScreenOrSaysItIsNotAvailableYet) {
  launch();
  auto coordinator = std::make_shared<Coordinator>();
  for (PageCase kind : allPageCases()) {
    const std::string screen = destinationScreenName(kind);
    host->show(controllers->root(AnyView(coordinator->destinationView(Page::plain(kind)))
                                     .environmentObject(coordinator)
                                     .environmentObject(app->exploreManager())));
    if (kind == PageCase::MainView) {
      EXPECT_TRUE(shows("tabbar"));
      continue;
    }
    EXPECT_TRUE(shows("unavailable." + screen)) << pageCaseName(kind);
    EXPECT_TRUE(showsText(screen + kUnavailableSuffix)) << pageCaseName(kind);
  }
}

}  // namespace destination_factory_test
}  // namespace yumbora
