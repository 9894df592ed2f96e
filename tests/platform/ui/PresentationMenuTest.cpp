/*
 * Opens a menu inside a presentation root and checks that choosing an item runs its handler once
 * and closes the menu, while Cancel closes it and runs none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/controls/Menu.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/PresentationRoot.h"

namespace platform::ui {
namespace presentation_menu_test {

TEST(PresentationMenus, ChoosingAnItemRunsItAndCancelOnlyCloses) {
  // The item handlers capture this by reference, so it is declared before the menu and the host.
  std::vector<std::string> chosen;
  auto menu = Menu(Text("Sort"), {{"Rating", ButtonRole::Default, [&] { chosen.push_back("rating"); }},
                                  {"Distance", ButtonRole::Default, [&] { chosen.push_back("distance"); }}});
  TestHost host(PresentationRoot(menu));
  EXPECT_EQ(host.findText("Rating"), nullptr);
  ASSERT_TRUE(host.tapText("Sort"));
  ASSERT_NE(host.findText("Rating"), nullptr);
  EXPECT_GT(host.findText("Rating")->frame().minY(), kDeviceHeight / 2) << "the items rise from the bottom";
  ASSERT_TRUE(host.tapText("Distance"));
  EXPECT_EQ(chosen, std::vector<std::string>{"distance"});
  EXPECT_EQ(host.findText("Rating"), nullptr);

  host.tapText("Sort");
  // Cancel is not among the items passed in; the menu adds it by itself.
  ASSERT_TRUE(host.tapText("Cancel"));
  // Still the single entry from the first round, so the second opening added nothing.
  EXPECT_EQ(chosen, std::vector<std::string>{"distance"});
  EXPECT_EQ(host.findText("Rating"), nullptr);
}

}  // namespace presentation_menu_test
}  // namespace platform::ui
