// Finding a restaurant in the real program, driven through its automation input against the embedded stand-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/program/AccountSteps.h"
#include "tests/program/AppProcess.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace discovery_program_test {

using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;
using testing::account_steps::openAccountRow;

class DiscoveryProgram : public ::testing::Test {
protected:
  std::unique_ptr<AppProcess> start(const std::string& log) { return startApp(folder.path, log); }
  // A diner who has been through onboarding, signed in, with a delivery address in the demo town.
  void SetUp() override { signInOnFirstRun(folder.path, testing::demoDinerHomeAddress(), "setup.log"); }
  static void quit(AppProcess& app) {
    ASSERT_TRUE(answeredOk(app.command(Json{{"command", "quit"}})));
    EXPECT_EQ(app.waitForExit(), 0);
  }

  testing::ProgramFolder folder{"yumbora-discovery-program"};
};

TEST_F(DiscoveryProgram, HomeLoadsNarrowsByCuisineAndFiltersThenSearchRemembersAcrossARestart) {
  {
    auto app = start("first.log");
    ASSERT_TRUE(waitFor(*app, "identifier", "home.all"));
    EXPECT_TRUE(waitFor(*app, "text", "1 High Street, YB1 2AB"));
    EXPECT_TRUE(isShown(*app, "identifier", "home.banners"));
    EXPECT_TRUE(isShown(*app, "identifier", "cuisine.chip.3"));
    EXPECT_TRUE(waitFor(*app, "text", "Popular Restaurants"));
    EXPECT_TRUE(waitFor(*app, "text", "All Restaurants"));

    // Chinese narrows the list; a second tap brings every restaurant back. The list is built as it scrolls
    // into view, so its top is scrolled in to be looked at.
    auto scrollHome = [&](double dy) { ASSERT_TRUE(scrollBy(*app, "home.content", dy)); };
    // Scrolls down the list, settled at each step (cards are built as they come into view), until the card
    // shows, sixteen steps down at most: a search down the list, so that a card left out is seen to be missing.
    auto scrolledTo = [&](const std::string& identifier) {
      for (int step = 0; step < 16; ++step) {
        if (!testing::settle(*app)) return false;
        if (isShown(*app, "identifier", identifier)) return true;
        scrollHome(250);
      }
      return isShown(*app, "identifier", identifier);
    };
    auto backToTop = [&] { scrollHome(-20000); };
    EXPECT_TRUE(scrolledTo("restaurant.card.5"));
    backToTop();
    ASSERT_TRUE(tap(*app, "cuisine.chip.3"));
    EXPECT_TRUE(scrolledTo("restaurant.card.3"));
    backToTop();
    EXPECT_FALSE(scrolledTo("restaurant.card.5"));
    backToTop();
    ASSERT_TRUE(tap(*app, "cuisine.chip.3"));
    EXPECT_TRUE(scrolledTo("restaurant.card.5"));
    backToTop();

    // The filter sheet applies free delivery and resets it.
    ASSERT_TRUE(tap(*app, "home.filter"));
    ASSERT_TRUE(waitFor(*app, "identifier", "filter.Free-Delivery"));
    ASSERT_TRUE(tap(*app, "filter.Free-Delivery"));
    ASSERT_TRUE(tap(*app, "filter.apply"));
    ASSERT_TRUE(waitFor(*app, "identifier", "home.filter.active"));
    EXPECT_TRUE(scrolledTo("restaurant.card.15")) << "Bella Napoli delivers free";
    backToTop();
    EXPECT_FALSE(scrolledTo("restaurant.card.5")) << "Stack & Bun charges for delivery";
    backToTop();
    ASSERT_TRUE(tap(*app, "home.filter.active"));
    ASSERT_TRUE(waitFor(*app, "identifier", "filter.reset"));
    ASSERT_TRUE(tap(*app, "filter.reset"));
    ASSERT_TRUE(waitFor(*app, "identifier", "home.filter"));
    EXPECT_TRUE(scrolledTo("restaurant.card.5"));
    backToTop();

    // Search ignores spaces and case, and the pick opens the restaurant's page.
    ASSERT_TRUE(tap(*app, "home.search"));
    ASSERT_TRUE(waitFor(*app, "identifier", "SearchUserPostCodeView"));
    ASSERT_TRUE(tap(*app, "search.field"));
    ASSERT_TRUE(typeText(*app, "bella NAP"));
    ASSERT_TRUE(waitFor(*app, "identifier", "search.restaurant.15"));
    ASSERT_TRUE(tap(*app, "search.restaurant.15"));
    EXPECT_TRUE(waitFor(*app, "identifier", "RestaurantMenuView"));
    quit(*app);
  }
  {
    auto app = start("second.log");
    ASSERT_TRUE(waitFor(*app, "identifier", "home.all"));
    ASSERT_TRUE(tap(*app, "home.search"));
    EXPECT_TRUE(waitFor(*app, "text", "Your Recent Searches"));
    EXPECT_TRUE(waitFor(*app, "identifier", "search.recent.Bella Napoli"));
    quit(*app);
  }
}

TEST_F(DiscoveryProgram, NearYouSelectsARestaurantByItsPinAndItsDirectionsAreOnlyRecorded) {
  // The maps site is the program's setting; a test run records what it would open and launches nothing.
  setenv("YUMBORA_MAPS_SITE", "maps.test", 1);
  auto app = start("explore.log");
  unsetenv("YUMBORA_MAPS_SITE");
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  ASSERT_TRUE(tap(*app, "tab.ic_tabsearch"));
  ASSERT_TRUE(waitFor(*app, "identifier", "explore.cuisine.1"));
  ASSERT_TRUE(tap(*app, "explore.nearYou"));
  // Forno Rosso, far out to the north-west, is the last pin drawn there: nothing covers it.
  ASSERT_TRUE(waitFor(*app, "identifier", "map.pin.6"));
  ASSERT_TRUE(tap(*app, "map.pin.6"));
  EXPECT_TRUE(waitFor(*app, "identifier", "map.name"));
  ASSERT_TRUE(waitFor(*app, "identifier", "map.directions"));
  // The home tab stays in the tree behind explore, so the narrowed list is checked in-process
  // (FindingScreensTest); here the pick shows as the pin's name and the directions button.
  ASSERT_TRUE(tap(*app, "map.directions"));
  EXPECT_TRUE(app->awaitErrorLine("Opened outside the app: http://maps.test/"));
  quit(*app);
}

TEST_F(DiscoveryProgram, AHeartTappedOnHomeIsAFavouriteAfterARestart) {
  {
    auto app = start("favourites-before.log");
    ASSERT_TRUE(waitFor(*app, "identifier", "home.all"));
    ASSERT_NO_FATAL_FAILURE(openAccountRow(*app, "favourites"));
    ASSERT_TRUE(waitFor(*app, "identifier", "FavouritesView"));
    EXPECT_TRUE(waitFor(*app, "identifier", "favourites.empty")) << "the demo diner starts with no favourites";
    quit(*app);
  }
  {
    auto app = start("favourites-tap.log");
    ASSERT_TRUE(waitFor(*app, "identifier", "home.all"));
    ASSERT_TRUE(waitFor(*app, "identifier", "restaurant.heart.9001"));
    ASSERT_TRUE(tap(*app, "restaurant.heart.9001"));
    // The heart flips once the service has kept the favourite; the list on the favourites page is its answer.
    ASSERT_NO_FATAL_FAILURE(openAccountRow(*app, "favourites"));
    ASSERT_TRUE(waitFor(*app, "identifier", "favourites.list"));
    quit(*app);
  }
  {
    auto app = start("favourites-after.log");
    ASSERT_TRUE(waitFor(*app, "identifier", "home.all"));
    ASSERT_NO_FATAL_FAILURE(openAccountRow(*app, "favourites"));
    ASSERT_TRUE(waitFor(*app, "identifier", "favourites.list"));
    EXPECT_FALSE(isShown(*app, "identifier", "favourites.empty"));
    auto list = app->command(Json{{"command", "find"}, {"identifier", "favourites.list"}});
    auto card = app->command(Json{{"command", "find"}, {"identifier", "restaurant.card.9001"}});
    ASSERT_TRUE(list && card && (*card)["found"] == true);
    const auto& listFrame = (*list)["frame"];
    const auto& cardFrame = (*card)["frame"];
    EXPECT_GE(cardFrame["y"].get<double>(), listFrame["y"].get<double>()) << "the card is the favourites page's";
    quit(*app);
  }
}

}  // namespace discovery_program_test
}  // namespace yumbora
