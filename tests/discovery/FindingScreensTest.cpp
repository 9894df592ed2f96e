/*
 * Drives the screens on which a diner finds a restaurant: explore with its map, search, the list
 * for one cuisine, and favourites. A test usually stores an address, shows a screen, waits for an
 * identifier, then taps or types and reads the result from the node tree or from the last page on
 * the coordinator's path. Where a loading state matters, the service is told to hold an answer
 * until the screen has been looked at. nearby() loads the same data through a view model for tests
 * that need it beside the screen.
 */
#include <algorithm>

#include "ScreenFixture.h"
#include "discovery/ContentViewModel.h"
#include "discovery/ExploreView.h"
#include "discovery/FavouritesView.h"
#include "discovery/MapDirections.h"
#include "discovery/RestaurantCardView.h"
#include "discovery/RestaurantsListView.h"
#include "discovery/SearchUserPostCodeView.h"
#include "platform/services/ExternalOpener.h"

namespace yumbora::testing {
namespace finding_screens_test {

using platform::ui::AnyView;

class FindingScreensTest : public DiscoveryScreenTest {
protected:
  // Stores the default address and fills cuisines as side effects, so a test must call it before
  // it uses that member. The list is returned by value and outlives the local model.
  std::vector<RestaurantDetailModel> nearby() {
    storeAddress();
    auto model = HomeViewModel::make();
    model->fetchNearbyForSelectedAddress();
    EXPECT_TRUE(runUntil([&] { return model->nearbyLoad.get() == NearbyLoad::loaded; }));
    cuisines = model->arrCusines.get();
    return model->arrOriginalResturats.get();
  }
  // Points into the coordinator's path, so the result holds only until the path changes. Null
  // means that nothing has been pushed.
  const Page* lastPage() const { return coordinator->path.get().empty() ? nullptr : &coordinator->path.get().back(); }

  std::vector<CuisineModel> cuisines;
};

TEST_F(FindingScreensTest, ExploreFallsBackToTheDeliveryAddressAndSearchesCuisines) {
  storeAddress();
  show(AnyView(ExploreView()));
  ASSERT_TRUE(waitFor("explore.cuisine.1"));
  ASSERT_TRUE(host->tapIdentifier("explore.search"));
  ASSERT_TRUE(host->type("ITAL"));
  host->settle();
  // Both checks are needed: the first shows that the match stays, the second that the list was
  // narrowed at all.
  EXPECT_TRUE(host->findIdentifier("explore.cuisine.1"));
  EXPECT_FALSE(host->findIdentifier("explore.cuisine.2"));
  ASSERT_TRUE(host->tapIdentifier("explore.cuisine.1"));
  ASSERT_TRUE(lastPage());
  EXPECT_EQ(lastPage()->kind(), PageCase::restaurantsListView);
  EXPECT_EQ(lastPage()->as<page::RestaurantsListByCuisine>()->selectionCuisines.id, 1);
}

// No address is stored here and the defaults file is new, so explore has no place to start from.
// It must say so instead of leaving the skeleton up.
TEST_F(FindingScreensTest, ExploreWithoutAnyPlaceSaysSo) {
  show(AnyView(ExploreView()));
  ASSERT_TRUE(waitFor("explore.noLocation"));
  EXPECT_FALSE(host->findIdentifier("explore.skeleton"));
}

TEST_F(FindingScreensTest, NearYouPicksARestaurantByItsPinAndGivesDirections) {
  storeAddress();
  auto& opener = platform::services::ExternalOpener::shared();
  // The opener is shared by the whole process. It gets a test host and an empty record here, and
  // both are reset at the end so that later tests do not inherit them.
  opener.configure({.mapsSite = "maps.test"});
  opener.forgetOpened();
  show(AnyView(ExploreView()));
  ASSERT_TRUE(waitFor("explore.cuisine.1"));
  ASSERT_TRUE(host->tapIdentifier("explore.nearYou"));
  ASSERT_TRUE(waitFor("MapView"));
  // Counted by walking through the list, since cards are built as they come into view. The total
  // is kept to compare with the list after the selection has been cleared.
  const std::size_t all = countThroughList("restaurant.card.");
  EXPECT_GE(all, 40u);
  // The pin drawn last is on top of any it covers: the farthest restaurant still on the map.
  auto* map = host->findIdentifier("explore.map");
  ASSERT_TRUE(map);
  const auto restaurants = nearby();
  std::int64_t picked = 0;
  // Walks from the end of the list and stops at the first pin well inside the map. The margins are
  // 20 at the left, top and bottom and 60 at the right: a map 390 wide starting at 0 accepts pins
  // from 20 to 330. Zero stands for no pin found.
  for (auto it = restaurants.rbegin(); it != restaurants.rend() && !picked; ++it)
    if (auto* pin = host->findIdentifier("map.pin." + std::to_string(it->id));
        pin && platform::ui::Rect{{map->frame().minX() + 20, map->frame().minY() + 20},
                                  {map->frame().width() - 80, map->frame().height() - 40}}
                   .contains(pin->drawnPoint(pin->frame().center())))
      picked = it->id;
  ASSERT_NE(picked, 0);
  ASSERT_TRUE(host->tapIdentifier("map.pin." + std::to_string(picked)));
  host->settle();
  EXPECT_EQ(cardsShown(), 1u);
  EXPECT_TRUE(host->findIdentifier("restaurant.card." + std::to_string(picked))) << picked;
  EXPECT_TRUE(host->findIdentifier("map.name"));
  ASSERT_TRUE(host->tapIdentifier("map.directions"));
  ASSERT_EQ(opener.opened().size(), 1u);
  const auto address =
      std::find_if(restaurants.begin(), restaurants.end(), [&](const auto& r) { return r.id == picked; })->address;
  // The start is the stored delivery address and the destination is the restaurant's address,
  // encoded for a query. The next check pins down that spaces become %20.
  EXPECT_EQ(opener.opened()[0], "http://maps.test/?saddr=53.8008,-1.5491&daddr=" + queryComponent(address));
  EXPECT_NE(opener.opened()[0].find("%20Yumbridge%20"), std::string::npos) << opener.opened()[0];
  // Writes a picture only when the environment variable names a file; the checks do not depend on
  // it.
  if (const char* out = std::getenv("YUMBORA_SCREEN_PNG")) host->writePng(out, 1);
  // Leaving for the cuisines and coming back is what clears the picked pin, so the full count must
  // return.
  ASSERT_TRUE(host->tapIdentifier("explore.cuisines"));
  ASSERT_TRUE(host->tapIdentifier("explore.nearYou"));
  host->settle();
  EXPECT_EQ(countThroughList("restaurant.card."), all) << "the selection clears on the way back";
  opener.configure({});
  opener.forgetOpened();
}

TEST_F(FindingScreensTest, MapZoomButtonsStopAtTheirLimits) {
  storeAddress();
  show(AnyView(ExploreView()));
  ASSERT_TRUE(waitFor("explore.cuisine.1"));
  ASSERT_TRUE(host->tapIdentifier("explore.nearYou"));
  ASSERT_TRUE(waitFor("map.zoomIn"));
  // Three taps reach the closest zoom. The button is then disabled, while the one for the other
  // direction stays usable.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(host->tapIdentifier("map.zoomIn"));
  EXPECT_FALSE(host->findIdentifier("map.zoomIn")->environment().isEnabled);
  EXPECT_TRUE(host->findIdentifier("map.zoomOut")->environment().isEnabled);
}

TEST_F(FindingScreensTest, SearchFindsIgnoringSpacesAndCaseAndRemembersThePick) {
  // Has to run before the screen is built, because it also fills the cuisines that are passed in.
  auto restaurants = nearby();
  show(AnyView(SearchUserPostCodeView(cuisines, restaurants)));
  ASSERT_TRUE(waitFor("search.idle"));
  EXPECT_FALSE(host->findText("Your Recent Searches"));
  ASSERT_TRUE(host->tapIdentifier("search.field"));
  // Without spaces and case, both this text and the name Bella Napoli come down to "bellanapoli".
  ASSERT_TRUE(host->type("bellanap OLI"));
  host->settle();
  ASSERT_TRUE(host->findIdentifier("search.restaurant.15")) << "Bella Napoli";
  EXPECT_TRUE(host->findText("Rated 4.6 with 41 reviews"));
  ASSERT_TRUE(host->tapIdentifier("search.restaurant.15"));
  ASSERT_TRUE(lastPage());
  EXPECT_EQ(lastPage()->kind(), PageCase::exploremenu);
  EXPECT_EQ(lastPage()->as<page::ExploreMenu>()->id, 15);

  // A new model reads from storage, so finding the tag here shows that the tap saved it and did
  // not just change the screen.
  ContentViewModel stored;
  ASSERT_EQ(stored.tags.get().size(), 1u);
  EXPECT_EQ(stored.tags.get()[0].name, "Bella Napoli");
  EXPECT_EQ(stored.tags.get()[0].kind, TagKind::restaurant);
  ASSERT_TRUE(host->clearText());
  ASSERT_TRUE(host->type("zzzz"));
  host->settle();
  EXPECT_TRUE(host->findIdentifier("search.nothing"));
}

TEST_F(FindingScreensTest, ARecentCuisineOpensItsRestaurantList) {
  auto restaurants = nearby();
  {
    ContentViewModel recent;
    // Stored before the screen is shown, so that the screen can list it. The id 4 kept in the tag
    // is what the opened page must carry as its cuisine.
    recent.tagText = std::string("Thai");
    recent.tagId = 4;
    recent.addTag(TagKind::cuisine);
  }
  show(AnyView(SearchUserPostCodeView(cuisines, restaurants)));
  ASSERT_TRUE(waitFor("search.recent.Thai"));
  ASSERT_TRUE(host->tapIdentifier("search.recent.Thai"));
  ASSERT_TRUE(lastPage());
  EXPECT_EQ(lastPage()->kind(), PageCase::restaurantsListView);
  EXPECT_EQ(lastPage()->as<page::RestaurantsListByCuisine>()->selectionCuisines.id, 4);
}

TEST_F(FindingScreensTest, TheCuisineListLoadsNarrowsAndAsksASignedOutDinerToSignIn) {
  storeAddress();
  // Held before the screen appears; otherwise the answer could come before the loading state has
  // been checked.
  service->testScript().hold("restaurants/nearby*");
  show(AnyView(RestaurantsListView("Pizza", false, false, {}, {}, {}, CuisineModel{6, "Pizza", ""})));
  EXPECT_TRUE(host->findIdentifier("restaurants.loading"));
  service->testScript().release("restaurants/nearby*");
  ASSERT_TRUE(waitFor("restaurants.list"));
  const std::size_t pizza = cardsShown();
  EXPECT_GE(pizza, 3u);
  ASSERT_TRUE(host->tapIdentifier("restaurants.search"));
  ASSERT_TRUE(host->type("ROMA slice"));
  host->settle();
  EXPECT_EQ(cardsShown(), 1u);
  // This test never signs in, so tapping the heart on the one remaining card must lead to the
  // sign-in screen.
  ASSERT_TRUE(host->tapIdentifier("restaurant.heart.36"));
  ASSERT_TRUE(waitForText("SignInView"));
}

TEST_F(FindingScreensTest, FavouritesShowTheirSkeletonThenTheCardsAndAHeartRemovesOne) {
  signIn();
  auto restaurants = nearby();
  auto model = HomeViewModel::make();
  for (std::size_t i = 0; i < 2; ++i) {
    model->toggleFavouriteRestaurant(restaurants[i]);
    // Each toggle is finished before the next one starts, so both favourites are on the service
    // before the screen asks for them.
    ASSERT_TRUE(runUntil([&] { return !model->favouriteInFlight.get(); }));
  }
  service->testScript().hold("favourite-restaurants*");
  show(AnyView(FavouritesView()));
  EXPECT_TRUE(host->findIdentifier("favourites.skeleton"));
  service->testScript().release("favourite-restaurants*");
  ASSERT_TRUE(waitFor("favourites.list"));
  EXPECT_EQ(cardsShown(), 2u);
  // The expected name comes from the same function that the card offers, fed with the catalogue
  // loaded by nearby(). The test then waits for the text, because the screen fetches its own
  // catalogue.
  const auto served = RestaurantCardView::cuisineNames(restaurants[1], cuisines);
  ASSERT_FALSE(served.empty());
  EXPECT_TRUE(waitForText(served.front())) << "a card names its cuisines once the catalogue has come";
  const auto first = restaurants[0].id;
  ASSERT_TRUE(host->tapIdentifier("restaurant.heart." + std::to_string(first)));
  // The card goes only after the service has answered. Settling inside the condition updates the
  // tree on each pass, so the count is not taken from an old one.
  ASSERT_TRUE(runUntil([&] {
    host->settle();
    return cardsShown() == 1;
  }));
  EXPECT_FALSE(host->findIdentifier("favourites.skeleton"));
}

TEST_F(FindingScreensTest, NoFavouritesSaySo) {
  signIn();
  show(AnyView(FavouritesView()));
  ASSERT_TRUE(waitFor("favourites.empty"));
  EXPECT_TRUE(showsText("Seems like you haven\u2019t added any restaurant in your favourite list."));
}

TEST_F(FindingScreensTest, FavouritesThatCannotLoadSayWhyRatherThanThatThereAreNone) {
  signIn();
  script("favourite-restaurants", 500, R"({"message": "The favourites are resting."})");
  show(AnyView(FavouritesView()));
  // The failed load uses the same identifier as the empty list, so only the text tells the two
  // apart: the service's message must show and the sentence about having no favourites must not.
  ASSERT_TRUE(waitFor("favourites.empty"));
  EXPECT_TRUE(waitForText("The favourites are resting."));
  EXPECT_FALSE(showsText("Seems like you haven\u2019t added any restaurant in your favourite list."));
}

}  // namespace finding_screens_test
}  // namespace yumbora::testing
