#include <algorithm>
#include <array>

#include "MenuServiceFixture.h"
#include "cart/CartManager.h"
#include "restaurant/ExploreMenuViewModel.h"

namespace yumbora::testing {
namespace menu_loading_test {

constexpr std::int64_t kShowcase = 9001;
constexpr std::int64_t kChickenTikka = 90011;  // featured, two sizes, in "Tandoori"

std::shared_ptr<UserCartModel> basketLine(std::int64_t itemId, std::int64_t quantity) {
  auto line = std::make_shared<UserCartModel>();
  line->itemId = itemId;
  line->itemQuauntity = quantity;
  return line;
}

// Searches the named category only, so the copies of one dish in its own category, in
// "Recommended" and in the search list can be told apart. Gives null when the dish is not there.
std::shared_ptr<RestaurantMenuModel> findItem(const ExploreMenuViewModel::Categories& categories,
                                              const std::string& category, std::int64_t id) {
  for (const auto& c : categories)
    if (c->categoryName == category)
      for (const auto& item : c->arrMenu)
        if (item->id == id) return item;
  return nullptr;
}

class MenuLoadingTest : public MenuServiceTest {
protected:
  void SetUp() override {
    MenuServiceTest::SetUp();
    CartManager::shared().arrCartItem.clear();
  }
  void TearDown() override {
    CartManager::shared().arrCartItem.clear();
    MenuServiceTest::TearDown();
  }

  // Starts the loads as the menu screen does and waits for the callback.
  std::shared_ptr<ExploreMenuViewModel> load(std::int64_t restaurant, int& handlerRuns) {
    auto model = ExploreMenuViewModel::make();
    model->restarantId = restaurant;
    model->fetchRestaurantDetails(restaurant);
    model->fetchReviews(restaurant);
    model->fetchOffers(restaurant);
    // The handler writes to the caller's counter, which has to outlive the load.
    model->fetchCategories(restaurant, [&handlerRuns] { ++handlerRuns; });
    // A fatal assertion needs a function that returns void, so a time-out is recorded here and the
    // model is returned all the same.
    EXPECT_TRUE(runUntil([&] { return handlerRuns > 0; }));
    // Leaves time for late work, so a second run of the handler would show in the callers' count.
    settle();
    return model;
  }
};

TEST_F(MenuLoadingTest, TheShowcaseMenuIsPreparedWithRecommendedFirstAndTheBasketMarked) {
  // One dish stands on two lines, 2 and 3, with another dish between them, so the expected mark is
  // the sum 5 and not the quantity of the first or last line. The basket is filled before the load
  // because preparing the menu reads it.
  CartManager::shared().arrCartItem = {basketLine(kChickenTikka, 2), basketLine(90001, 1),
                                       basketLine(kChickenTikka, 3)};
  int handlerRuns = 0;
  auto model = load(kShowcase, handlerRuns);
  EXPECT_EQ(handlerRuns, 1);
  EXPECT_FALSE(model->inProgress.get());
  EXPECT_FALSE(model->showError.get());
  EXPECT_FALSE(model->loadFailed.get());
  EXPECT_EQ(model->apiCount.get(), 4);
  EXPECT_EQ(model->restanrantData.get().restaurantName, "Masala Junction");

  const auto& categories = model->arrCategories.get();
  // The 13 sections include "Recommended", which the model itself puts in front with id 0.
  ASSERT_EQ(categories.size(), 13u);
  EXPECT_EQ(categories[0]->categoryName, "Recommended");
  EXPECT_EQ(categories[0]->id, 0);
  EXPECT_EQ(model->arrSearchCategories.get().size(), 13u);
  // This compares pointers, not contents: a mark on the shared object shows in both lists, while
  // "Tandoori" has a separate copy in each, as checked below.
  EXPECT_EQ(model->arrSearchCategories.get()[0], categories[0]) << "one Recommended object in both lists";
  for (const auto& item : categories[0]->arrMenu) EXPECT_TRUE(item->isRecommended);

  for (const char* category : {"Tandoori", "Recommended"}) {
    auto tikka = findItem(categories, category, kChickenTikka);
    ASSERT_TRUE(tikka) << category;
    EXPECT_EQ(tikka->quantity, 5) << "lines of one item add up, in " << category;
  }
  auto searchTikka = findItem(model->arrSearchCategories.get(), "Tandoori", kChickenTikka);
  ASSERT_TRUE(searchTikka);
  EXPECT_EQ(searchTikka->quantity, 5);
  EXPECT_NE(searchTikka, findItem(categories, "Tandoori", kChickenTikka)) << "the search list holds its own copy";
  EXPECT_FALSE(model->arrSuggest.get().empty());
  EXPECT_FALSE(model->arrOfers.get().empty());
  EXPECT_FALSE(model->arrAllergies.get().empty());
  EXPECT_EQ(model->arrReviews.get().size(), 5u);
  EXPECT_FALSE(model->lblTimer.get().empty()) << "open every day";
  ASSERT_TRUE(platform::foundation::UserDefaults::standard().dictionary(StoredKey::restaurantData));

  CartManager::shared().arrCartItem.clear();
  // The marks are worked out again from the basket. A dish that no longer has a line must fall
  // back to 0 in every list instead of keeping its 5.
  model->syncMenuWithCart();
  EXPECT_EQ(findItem(categories, "Tandoori", kChickenTikka)->quantity, 0);
  EXPECT_EQ(findItem(categories, "Recommended", kChickenTikka)->quantity, 0);
  EXPECT_EQ(searchTikka->quantity, 0);

  searchTikka->quantity = 9;
  EXPECT_EQ(findItem(categories, "Tandoori", kChickenTikka)->quantity, 0) << "marks on one list stay there";
}

TEST_F(MenuLoadingTest, TheNearbyAnswerBringsTheCuisinesAndEndsTheProgressUncounted) {
  auto model = ExploreMenuViewModel::make();
  model->fetchNearbyRestaurants("YB1 2AB", 53.8008, -1.5491);
  ASSERT_TRUE(runUntil([&] { return !model->arrCusines.get().empty(); }));
  EXPECT_FALSE(model->inProgress.get());
  // This answer is not one of the four. Counting it would let the menu be prepared one answer too
  // early.
  EXPECT_EQ(model->apiCount.get(), 0);
}

// Every failing answer still counts: the menu is prepared once, a failed restaurant or menu says so, and failed
// reviews keep why for the reviews block.
TEST_F(MenuLoadingTest, FailedAndDroppedLoadsStillEndTheLoadingOnce) {
  struct Case {
    std::vector<std::string> failing;
    bool dropped;
    bool reported;
    // In both message fields nullptr means that the wording is not fixed and only some text is
    // required, while an empty string means that there must be no message.
    const char* message;
    const char* reviewsFailure;
  };
  // A failed restaurant or menu raises the alert and loadFailed, failed offers stay silent, and
  // failed reviews leave their reason in reviewsLoadFailure only. With all four failing there is
  // still one preparation and one alert text.
  const std::vector<Case> cases{
      {{"restaurants/9001*"}, false, true, "The kitchen is offline.", ""},
      {{"categories*"}, false, true, "The kitchen is offline.", ""},
      {{"restaurants/offer-all*"}, false, false, "", ""},
      {{"reviews*"}, false, false, "", "The kitchen is offline."},
      {{"restaurants/9001*", "categories*", "restaurants/offer-all*", "reviews*"},
       false,
       true,
       "The kitchen is offline.",
       "The kitchen is offline."},
      {{"categories*"}, true, true, nullptr, ""},
      {{"reviews*"}, true, false, "", nullptr},
  };
  for (const auto& c : cases) {
    // The model is new in each round but the service is not, so the answers scripted for the round
    // before have to go first.
    service->testScript().clearAll();
    for (const auto& endpoint : c.failing) {
      if (c.dropped) {
        standin::ScriptedAnswer answer;
        // A dropped connection brings no body, so there is no server text to compare with, unlike
        // the 503 below, whose message is expected word for word.
        answer.dropConnection = true;
        service->testScript().set(endpoint, answer);
      } else {
        script(endpoint, 503, R"({"message": "The kitchen is offline."})");
      }
    }
    int handlerRuns = 0;
    auto model = load(kShowcase, handlerRuns);
    SCOPED_TRACE(c.failing.front() + (c.dropped ? " dropped" : ""));
    EXPECT_EQ(handlerRuns, 1);
    EXPECT_EQ(model->apiCount.get(), 4);
    EXPECT_FALSE(model->inProgress.get());
    EXPECT_EQ(model->showError.get(), c.reported);
    EXPECT_EQ(model->loadFailed.get(), c.reported);
    if (c.message) EXPECT_EQ(model->errorMessage.get(), c.message);
    if (c.dropped && c.reported)
      EXPECT_FALSE(model->errorMessage.get().empty()) << "a dropped answer has a message too";
    if (c.reviewsFailure)
      EXPECT_EQ(model->reviewsLoadFailure.get(), c.reviewsFailure);
    else
      EXPECT_FALSE(model->reviewsLoadFailure.get().empty()) << "dropped reviews say why too";
    if (!model->reviewsLoadFailure.get().empty()) EXPECT_TRUE(model->arrReviews.get().empty());
  }
}

// The four counted answers in every order: prepared once, after the fourth, with "Recommended" first.
TEST_F(MenuLoadingTest, AnswersInAnyOrderPrepareTheMenuExactlyOnce) {
  auto featured = std::make_shared<RestaurantMenuModel>();
  featured->id = 7;
  // One featured dish is enough for the model to add "Recommended", so one category in gives two
  // out.
  featured->featured = "yes";
  // std::next_permutation goes through all 4! = 24 orders only when it starts from the sorted one.
  std::array<int, 4> order{0, 1, 2, 3};
  int orders = 0;
  do {
    auto model = ExploreMenuViewModel::make();
    int handlerRuns = 0;
    // Set directly, because no fetchCategories call is made here to pass it in.
    model->handler = [&handlerRuns] { ++handlerRuns; };
    RestaurantDetailModel restaurant;
    restaurant.restaurantName = "Ordered";
    // Encoding and decoding the dish gives each order a copy of its own, so quantities and the
    // recommended flag set in one round cannot reach the next.
    ExploreMenuViewModel::Categories categories{std::make_shared<CategoryModels>(
        "Mains", 3, std::vector{decodeRecord<std::shared_ptr<RestaurantMenuModel>>(encodeRecord(*featured))})};
    for (std::size_t step = 0; step < order.size(); ++step) {
      EXPECT_EQ(handlerRuns, 0) << "not before the fourth answer";
      switch (order[step]) {
        case 0:
          model->onRestaurantDetailsResponse("", restaurant);
          break;
        case 1:
          model->onCategoriesResponse("", categories);
          break;
        case 2:
          // Offers without data count like an answer that has them.
          model->onOffersResponse(std::nullopt);
          break;
        case 3:
          model->onReviewsResponse("", std::vector<ReviewModel>{});
          break;
      }
    }
    EXPECT_EQ(handlerRuns, 1);
    ASSERT_EQ(model->arrCategories.get().size(), 2u);
    EXPECT_EQ(model->arrCategories.get()[0]->categoryName, "Recommended");
    EXPECT_EQ(model->restanrantData.get().restaurantName, "Ordered");
    // The count goes past 4 here. If the model prepared the menu at four or more, this answer
    // would run the handler again.
    model->onReviewsResponse("", std::nullopt);
    EXPECT_EQ(model->apiCount.get(), 5) << "a fifth answer counts and does nothing else";
    EXPECT_EQ(handlerRuns, 1);
    EXPECT_EQ(model->arrCategories.get().size(), 2u);
    ++orders;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(orders, 24);
}

// Both category requests are answered and counted, so with the two responses passed in by hand the
// count reaches four. The second call replaces the stored callback, and the first one must not run
// even though its own request was answered.
TEST_F(MenuLoadingTest, OnlyTheLastCategoriesCallbackIsKept) {
  auto model = ExploreMenuViewModel::make();
  int first = 0, second = 0;
  model->fetchCategories(kShowcase, [&first] { ++first; });
  model->fetchCategories(kShowcase, [&second] { ++second; });
  model->onRestaurantDetailsResponse("", RestaurantDetailModel{});
  model->onOffersResponse(std::nullopt);
  ASSERT_TRUE(runUntil([&] { return model->apiCount.get() >= 4; }));
  settle();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

}  // namespace menu_loading_test
}  // namespace yumbora::testing
