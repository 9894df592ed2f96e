#include "discovery/DiscoveryRequests.h"
#include "discovery/HomeViewModel.h"
#include "discovery/RestaurantsListViewModel.h"
#include "network/StoredValues.h"
#include "tests/support/StandInFixture.h"

namespace yumbora::testing {
namespace home_view_model_test {

class HomeViewModelTest : public StandInTest {
protected:
  HomeViewModelTest() : StandInTest("yumbora-discovery") {}
  std::shared_ptr<HomeViewModel> loaded() {
    storeAddress();
    auto model = HomeViewModel::make();
    EXPECT_TRUE(model->fetchNearbyForSelectedAddress());
    EXPECT_TRUE(runUntil([&] { return model->nearbyLoad.get() != NearbyLoad::loading; }));
    return model;
  }
  bool favouriteAnswered(HomeViewModel& model) {
    return runUntil([&] { return !model.favouriteInFlight.get().has_value(); });
  }
};

TEST_F(HomeViewModelTest, TheNearbyAnswerFillsTheListsAndEndsTheWait) {
  auto model = loaded();
  EXPECT_EQ(model->nearbyLoad.get(), NearbyLoad::loaded);
  EXPECT_FALSE(model->inProgress.get());
  EXPECT_GE(model->arrOriginalResturats.get().size(), 40u);
  EXPECT_FALSE(model->arrCusines.get().empty());
  EXPECT_FALSE(model->arrBanners.get().empty());
  EXPECT_EQ(model->arrFilterRestaurant.get().size(), model->arrOriginalResturats.get().size());
  EXPECT_FALSE(model->popularRestaurants().empty());

  model->arrSelectedCusines = std::set<std::int64_t>{6};
  model->applySortAndFilter();
  ASSERT_FALSE(model->arrFilterRestaurant.get().empty());
  for (const auto& r : model->arrFilterRestaurant.get()) EXPECT_TRUE(cuisineIds(r).contains(6)) << r.restaurantName;
  model->selectSort = std::string("Highest Rated");
  model->applySortAndFilter();
  const auto& sorted = model->arrFilterRestaurant.get();
  for (std::size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(sorted[i - 1].averageRating, sorted[i].averageRating);
}

TEST_F(HomeViewModelTest, AFailedReloadKeepsTheListsButEndsTheRefresh) {
  auto model = loaded();
  auto before = model->arrOriginalResturats.get().size();
  model->isRefreshing = true;
  model->fetchNearbyRestaurants("ZZ9 9ZZ", 0, 0);
  ASSERT_TRUE(runUntil([&] { return model->nearbyLoad.get() == NearbyLoad::failed; }));
  EXPECT_FALSE(model->isRefreshing.get());
  EXPECT_FALSE(model->inProgress.get());
  EXPECT_EQ(model->arrOriginalResturats.get().size(), before);
}

TEST_F(HomeViewModelTest, AHeartFlipsOnlyWhenTheServiceAnswers) {
  signIn();
  auto model = loaded();
  const RestaurantDetailModel restaurant = model->arrOriginalResturats.get().front();
  ASSERT_FALSE(model->isFavourite(restaurant.id));
  model->toggleFavouriteRestaurant(restaurant);
  EXPECT_FALSE(model->isFavourite(restaurant.id)) << "not before the answer";
  ASSERT_TRUE(favouriteAnswered(*model));
  EXPECT_TRUE(model->isFavourite(restaurant.id));
  EXPECT_TRUE(model->isFavourites.get());

  model->toggleFavouriteRestaurant(restaurant);
  ASSERT_TRUE(favouriteAnswered(*model));
  EXPECT_FALSE(model->isFavourite(restaurant.id)) << "a favourite toggles off by its id, whatever the record says";

  RestaurantDetailModel unknown;
  unknown.id = 9999;
  model->toggleFavouriteRestaurant(unknown);
  ASSERT_TRUE(favouriteAnswered(*model));
  EXPECT_TRUE(model->showError.get());
  EXPECT_EQ(model->errorMessage.get(), "We could not find that restaurant.");
  EXPECT_FALSE(model->isFavourite(9999));
}

TEST_F(HomeViewModelTest, FavouritesListEndsItsLoadingAndGivesTheIds) {
  signIn();
  auto model = loaded();
  auto first = model->arrOriginalResturats.get()[0];
  auto second = model->arrOriginalResturats.get()[1];
  for (const auto& r : {first, second}) {
    model->toggleFavouriteRestaurant(r);
    ASSERT_TRUE(favouriteAnswered(*model));
  }
  auto favourites = HomeViewModel::make();
  favourites->fetchFavouriteRestaurants();
  EXPECT_TRUE(favourites->favouritesLoading.get());
  ASSERT_TRUE(runUntil([&] { return !favourites->favouritesLoading.get(); }));
  ASSERT_EQ(favourites->arrRestaurantList.get().size(), 2u);
  EXPECT_EQ(favourites->arrFavRestaurant.get(), (std::vector<std::int64_t>{first.id, second.id}));
  favourites->removeFavouriteRestaurant(first);
  ASSERT_TRUE(favouriteAnswered(*favourites));
  ASSERT_EQ(favourites->arrRestaurantList.get().size(), 1u);
  EXPECT_EQ(favourites->arrRestaurantList.get()[0].restaurant.id, second.id);
}

TEST_F(HomeViewModelTest, TheBasketCheckAndTheLastOrder) {
  auto signedOut = HomeViewModel::make();
  EXPECT_FALSE(signedOut->isCartAdded.get()) << "signed out without a stored basket: no request, no basket";
  signIn();
  auto model = HomeViewModel::make();
  ASSERT_TRUE(runUntil([&] { return model->isCartAdded.get(); })) << "an answered basket, even an empty one";
  model->lastOrderDetail.orderNo = "stale";
  model->fetchLastOrder();
  ASSERT_TRUE(runUntil([&] { return model->lastOrderDetail.orderNo != "stale"; }))
      << "the answer replaces what was shown";
  EXPECT_FALSE(model->lastOrderDetail.orderNo.empty()) << "the demo diner's seed has orders";
}

TEST_F(HomeViewModelTest, LastOrderRecordReadsLeniently) {
  struct Case {
    const char* json;
    bool decodes;
    std::int64_t id;
    std::size_t orders;
  };
  for (const auto& c : std::vector<Case>{{R"({"id":"12","data":[]})", true, 12, 0},
                                         {R"({"id":true,"data":[{}]})", true, 1, 1},
                                         {R"({"data":[]})", true, 0, 0},
                                         {R"({"id":3})", false, 0, 0},
                                         {R"({"id":3,"data":null})", false, 0, 0},
                                         {R"({"id":3,"data":[7]})", false, 0, 0},
                                         {R"([])", false, 0, 0}}) {
    try {
      auto record = decodeRecord<LastOrderModel>(platform::foundation::Json::parse(c.json));
      EXPECT_TRUE(c.decodes) << c.json;
      EXPECT_EQ(record.id, c.id) << c.json;
      EXPECT_EQ(record.data.size(), c.orders) << c.json;
    } catch (const DecodingError&) {
      EXPECT_FALSE(c.decodes) << c.json;
    }
  }
}

TEST_F(HomeViewModelTest, TheListRequestSendsTheCuisineAndTheSignedInDiner) {
  struct Case {
    bool address;
    bool signedIn;
    std::optional<std::int64_t> cuisine;
    const char* expected;
  };
  for (const auto& c : std::vector<Case>{
           {false, false, std::nullopt, R"({"latitude":0,"longitude":0,"postcode":""})"},
           {true, false, 0, R"({"cuisine_id":0,"latitude":"53.8008","longitude":"-1.5491","postcode":"YB1 2AB"})"},
           {true, true, 6,
            R"({"cuisine_id":6,"customer_id":"0","latitude":"53.8008","longitude":"-1.5491","postcode":"YB1 2AB"})"}}) {
    auto& defaults = platform::foundation::UserDefaults::standard();
    defaults.remove(StoredKey::selectedAddress);
    if (c.address) storeAddress();
    defaults.set(StoredKey::isLogin, c.signedIn);
    auto parameters = RestaurantsListViewModel::parameters(c.cuisine);
    EXPECT_EQ(nlohmann::json::parse(parameters.dump()).dump(), c.expected);
  }
}

TEST_F(HomeViewModelTest, TheListScreenShowsRowsThenTheSpinnerThenTheEmptyState) {
  EXPECT_EQ(restaurantListContent(true, true), RestaurantListContent::rows);
  EXPECT_EQ(restaurantListContent(false, true), RestaurantListContent::spinner);
  EXPECT_EQ(restaurantListContent(false, false), RestaurantListContent::empty);
  RestaurantDetailModel lotus, pizza;
  lotus.restaurantName = "Blue Lotus Kitchen";
  lotus.new_ = "1";
  pizza.restaurantName = "Pizza Place";
  std::vector<RestaurantDetailModel> both{lotus, pizza};
  EXPECT_EQ(listedRestaurants(true, both, {}, "").size(), 1u) << "popular mode: the new ones";
  EXPECT_EQ(listedRestaurants(false, {}, both, "  ").size(), 2u) << "only spaces: all";
  EXPECT_EQ(listedRestaurants(false, {}, both, "BLUELOTUS").size(), 1u);
  EXPECT_TRUE(listedRestaurants(false, {}, both, "blue-lotus").empty());

  storeAddress();
  auto model = std::make_shared<RestaurantsListViewModel>();
  model->fetchRestaurants(8);
  EXPECT_TRUE(model->inProgress.get());
  ASSERT_TRUE(runUntil([&] { return !model->inProgress.get(); }));
  ASSERT_FALSE(model->arrOriginalResturats.get().empty());
  for (const auto& r : model->arrOriginalResturats.get()) EXPECT_TRUE(cuisineIds(r).contains(8));
}

}  // namespace home_view_model_test
}  // namespace yumbora::testing
