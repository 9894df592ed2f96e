// A restaurant's menu in the real program, driven through its automation input against the embedded stand-in:
// plain and configured dishes into the basket, the search inside the menu, collection, a second restaurant's
// dish, and a menu the stand-in refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/program/AppProcess.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace menu_program_test {

using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;

// Each test gets a fixture of its own, so SetUp signs in on a new folder and a basket left by one
// test does not reach the next. The sign-in runs in a program start of its own; the test then
// starts the app again on the same folder.
class MenuProgram : public ::testing::Test {
protected:
  // A diner past onboarding, signed in, with a delivery address near the showcase restaurants.
  void SetUp() override { signInOnFirstRun(folder.path, testing::demoDinerHomeAddress(), "setup.log"); }

  std::unique_ptr<AppProcess> start(const std::string& log) { return startApp(folder.path, log); }
  // A fatal assertion in here leaves only this function, not the test that called it, which is
  // harmless as long as quitting is the test's last step.
  static void quit(AppProcess& app) {
    ASSERT_TRUE(answeredOk(app.command(Json{{"command", "quit"}})));
    EXPECT_EQ(app.waitForExit(), 0);
  }
  // The stand-in answers `endpoint` (under the API path) with `status` and `body` until told otherwise.
  static int script(const std::string& serviceUrl, const Json& script) {
    return postJsonToStandIn(serviceUrl, "/test-mode/script", script);
  }

  // SetUp and `start` share this folder, which is how the signed-in state carries over from one
  // run to the next.
  testing::ProgramFolder folder{"yumbora-menu-program-"};
};

// The basket's total is followed from step to step, so each price checked depends on the dishes
// added before it, and the order of the steps cannot be changed freely.
TEST_F(MenuProgram, ADinerFillsTheBasketFromTheMenuItsSheetAndItsSearchThenChoosesCollection) {
  auto app = start("menu.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "home.all"));
  ASSERT_TRUE(testing::revealInScroll(*app, "restaurant.card.9001", "home.content"));
  ASSERT_TRUE(tap(*app, "restaurant.card.9001"));
  ASSERT_TRUE(waitFor(*app, "identifier", "menu.name"));
  ASSERT_TRUE(waitFor(*app, "identifier", "menu.dock"));

  // A plain dish goes in at once.
  ASSERT_TRUE(testing::revealInScroll(*app, "menuItem.add.90001", "menu.name"));
  ASSERT_TRUE(tap(*app, "menuItem.add.90001"));
  // The basket bar is awaited first, since it appears only with something in the basket.
  ASSERT_TRUE(waitFor(*app, "identifier", "menu.basket"));
  EXPECT_TRUE(waitFor(*app, "text", "\u00a3 3.95")) << "Onion Bhaji";

  // A dish of two sizes goes through its sheet.
  ASSERT_TRUE(testing::revealInScroll(*app, "menuItem.add.90011", "menu.name"));
  ASSERT_TRUE(tap(*app, "menuItem.add.90011"));
  ASSERT_TRUE(waitFor(*app, "identifier", "addons.price"));
  // The size is chosen before adding, because the expected total below is the one for the full
  // portion.
  ASSERT_TRUE(tapText(*app, "Full"));
  ASSERT_TRUE(tap(*app, "addons.add"));
  ASSERT_TRUE(waitGone(*app, "identifier", "AddonsSheetView"));
  // 15.07 less the bhaji's 3.95 leaves 11.12 for the full Chicken Tikka.
  EXPECT_TRUE(waitFor(*app, "text", "\u00a3 15.07")) << "with a full Chicken Tikka";

  // The search finds the tikka dishes; one is added from the results.
  ASSERT_TRUE(scrollBy(*app, "menu.name", -20000));
  ASSERT_TRUE(tap(*app, "menu.search"));
  ASSERT_TRUE(waitFor(*app, "identifier", "search.field"));
  // The field is tapped to give it the focus before any text is typed.
  ASSERT_TRUE(tap(*app, "search.field"));
  ASSERT_TRUE(typeText(*app, "tikka"));
  ASSERT_TRUE(waitFor(*app, "identifier", "searchItem.add.90018"));
  ASSERT_TRUE(testing::revealInScroll(*app, "searchItem.add.90018", "search.results"));
  ASSERT_TRUE(tap(*app, "searchItem.add.90018"));
  ASSERT_TRUE(waitFor(*app, "identifier", "search.basket"));
  // 22.32 less 15.07 is 7.25 for the Malai Tikka: the search adds to the same basket as the menu.
  EXPECT_TRUE(waitFor(*app, "text", "\u00a3 22.32")) << "and a Malai Tikka";
  auto header = frameOf(*app, "search.header");
  ASSERT_TRUE(header);
  // The button is reached by position: 20 in from the header's left edge and halfway down. A
  // header at x 0, y 40 and 60 high is tapped at (20, 70).
  ASSERT_TRUE(tapAt(*app, (*header)["x"].get<double>() + 20,
                    (*header)["y"].get<double>() + (*header)["height"].get<double>() / 2))
      << "the header's back button";
  ASSERT_TRUE(waitGone(*app, "identifier", "SearchMenuItemView"));

  // Collection, and the basket bar shows the engine's count and total.
  ASSERT_TRUE(testing::revealInScroll(*app, "menu.collection", "menu.name"));
  ASSERT_TRUE(tap(*app, "menu.collection"));
  EXPECT_TRUE(waitFor(*app, "text", "Collection Time"));
  // The same total as before: choosing collection leaves the dishes' prices alone.
  EXPECT_TRUE(waitFor(*app, "text", "\u00a3 22.32"));
  EXPECT_TRUE(waitFor(*app, "identifier", "menu.basket.count"));
  ASSERT_TRUE(tap(*app, "menu.basket"));
  EXPECT_TRUE(waitFor(*app, "identifier", "tblCart")) << "the basket page";
  quit(*app);
}

// The steps build on each other: a basket from the first restaurant makes the second one ask, and
// the refusal is scripted only after both menus have loaded.
TEST_F(MenuProgram, AnotherRestaurantsDishAsksFirstAndARefusedMenuOffersAWayBack) {
  auto app = start("conflict.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "home.all"));
  auto serviceUrl = app->awaitErrorLine("yumbora: embedded service on ");
  ASSERT_TRUE(serviceUrl);
  ASSERT_TRUE(testing::revealInScroll(*app, "restaurant.card.9001", "home.content"));
  ASSERT_TRUE(tap(*app, "restaurant.card.9001"));
  ASSERT_TRUE(waitFor(*app, "identifier", "menuItem.add.90001"));
  ASSERT_TRUE(testing::revealInScroll(*app, "menuItem.add.90001", "menu.name"));
  ASSERT_TRUE(tap(*app, "menuItem.add.90001"));
  ASSERT_TRUE(waitFor(*app, "identifier", "menu.basket"));
  ASSERT_TRUE(scrollBy(*app, "menu.name", -20000));
  ASSERT_TRUE(tap(*app, "menu.back"));

  ASSERT_TRUE(waitFor(*app, "identifier", "home.all"));
  ASSERT_TRUE(testing::revealInScroll(*app, "restaurant.card.9002", "home.content"));
  ASSERT_TRUE(tap(*app, "restaurant.card.9002"));
  // Seeing one dish shows that the menu has loaded; the dish wanted is the next one, brought into
  // view below.
  ASSERT_TRUE(waitFor(*app, "identifier", "menuItem.add.90121"));
  ASSERT_TRUE(testing::revealInScroll(*app, "menuItem.add.90122", "menu.name"));
  ASSERT_TRUE(tap(*app, "menuItem.add.90122"));
  EXPECT_TRUE(waitFor(*app, "text",
                      "Your basket already contains items from Masala Junction. Do you wish to clear the basket and "
                      "add this item instead?"));
  ASSERT_TRUE(tapText(*app, "Cancel"));
  // The second restaurant's menu shows no basket bar while the basket belongs to the first, so its
  // absence shows that Cancel added nothing here.
  EXPECT_TRUE(waitGone(*app, "identifier", "menu.basket")) << "the basket is still Masala Junction's";
  // The same dish again, with no scrolling needed, this time to accept the offer.
  ASSERT_TRUE(tap(*app, "menuItem.add.90122"));
  ASSERT_TRUE(waitFor(*app, "text", "Start new basket?"));
  ASSERT_TRUE(tapText(*app, "Start new basket?"));
  ASSERT_TRUE(waitFor(*app, "identifier", "menu.basket")) << "a new basket with the wanted dish";
  ASSERT_TRUE(scrollBy(*app, "menu.name", -20000));
  ASSERT_TRUE(tap(*app, "menu.back"));

  // Set before the third restaurant is opened, so that its menu request is the one refused.
  ASSERT_EQ(
      script(*serviceUrl,
             Json{{"endpoint", "categories*"}, {"status", 503}, {"body", R"({"message": "The kitchen is offline."})"}}),
      204);
  ASSERT_TRUE(waitFor(*app, "identifier", "home.all"));
  ASSERT_TRUE(testing::revealInScroll(*app, "restaurant.card.9003", "home.content"));
  ASSERT_TRUE(tap(*app, "restaurant.card.9003"));
  ASSERT_TRUE(waitFor(*app, "identifier", "menu.failure"));
  EXPECT_TRUE(waitFor(*app, "text", "The kitchen is offline."));
  ASSERT_TRUE(waitFor(*app, "identifier", "alert.ok")) << "the refusal's message";
  // The alert is dismissed first, then the failure page's own button under it leads back home.
  ASSERT_TRUE(tap(*app, "alert.ok"));
  ASSERT_TRUE(tap(*app, "menu.failure.back"));
  EXPECT_TRUE(waitFor(*app, "identifier", "home.all"));
  quit(*app);
}

}  // namespace menu_program_test
}  // namespace yumbora
