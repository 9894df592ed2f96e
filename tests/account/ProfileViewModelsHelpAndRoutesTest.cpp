// Help topics and FAQs against the stand-in; the route distance through scripted directions.
#include "platform/maps/Directions.h"
#include "platform/maps/ScriptedDirectionsBackend.h"
#include "tests/account/ProfileViewModelsFixture.h"

namespace yumbora {
namespace profile_view_models_help_and_routes_test {

using testing::ProfileViewModelsTest;

// These tests load help topics and FAQs through the fixture's view model, then read the captured
// log to see which request was sent. The route tests swap in a scripted directions backend: a
// stored current address and a restaurant become a directions request, the test answers or fails
// it by hand, and the published distance is polled until it changes. Requests are found by
// scanning the log and keeping the last matching line, so a repeated load is judged by its newest
// request; no match gives an empty string.
std::string lastRequestTo(const platform::foundation::LogCapture& log, const std::string& fragment) {
  std::string last;
  for (const auto& line : log.lines())
    if (line.starts_with("Request: ") && line.find(fragment) != std::string::npos) last = line;
  return last;
}

TEST_F(ProfileViewModelsTest, HelpTopicsLoadWithTheirQuestions) {
  vm->fetchAccountHelp();
  EXPECT_TRUE(*vm->inProgress);
  ASSERT_TRUE(waitForAnswer());
  ASSERT_EQ(vm->arrHelp->size(), 4u);
  EXPECT_EQ(vm->arrHelp->front()->name, "Orders and delivery");
  EXPECT_EQ(vm->arrHelp->front()->accountAnswer.size(), 3u);
  EXPECT_NE(lastRequestTo(*log, "account-help/").find("nopaginate=1"), std::string::npos);

  // The script must be in place before the fetch it answers. The four topics of the first load are
  // still listed, so a size of 4 afterwards tells a kept list from an emptied one.
  scriptNext("account-help/", 500, R"({"message":"Help is resting."})");
  vm->fetchAccountHelp();
  ASSERT_TRUE(waitForAnswer());
  EXPECT_EQ(vm->arrHelp->size(), 4u) << "a failed load keeps the topics";
  EXPECT_EQ(*vm->errorMessage, "Help is resting.");
}

TEST_F(ProfileViewModelsTest, FaqsAddTheirParametersAfterTheFixedQueryAndNameTheDinerOnlyWhenOneIsStored) {
  vm->fetchFAQs();
  ASSERT_TRUE(waitForAnswer());
  EXPECT_EQ(vm->arrQuestionData->size(), 8u);
  auto request = lastRequestTo(*log, "/faqs/home");
  EXPECT_NE(request.find("/V2/public/api/faqs/home?disabled=0&page=yumbora&nopaginate=1?nopaginate=1&status=1"),
            std::string::npos)
      << request;
  // An empty line would pass this check too; the match just above is what proves a request was
  // logged.
  EXPECT_EQ(request.find("user_id"), std::string::npos);

  auto diner = signInDemoDiner();
  // Drops the request made before sign-in, so the line found below can only come from the later
  // fetch.
  log->clear();
  vm->fetchFAQs();
  ASSERT_TRUE(waitForAnswer());
  request = lastRequestTo(*log, "/faqs/home");
  EXPECT_NE(request.find("nopaginate=1?user_id=" + std::to_string(diner.id) + "&nopaginate=1&status=1"),
            std::string::npos)
      << request;

  // An empty list is a successful answer: it replaces the questions and raises no error.
  scriptNext("/V2/public/api/faqs/home", 200, R"({"id":3,"data":[]})");
  vm->fetchFAQs();
  ASSERT_TRUE(waitForAnswer());
  EXPECT_TRUE(vm->arrQuestionData->empty());
  EXPECT_FALSE(*vm->showError);
}

class ProfileViewModelsRouteTest : public ProfileViewModelsTest {
protected:
  void SetUp() override {
    ProfileViewModelsTest::SetUp();
    auto backend = std::make_unique<platform::maps::ScriptedDirectionsBackend>();
    // Taken before the move, which leaves backend null.
    directions = backend.get();
    platform::maps::Directions::replaceBackend(std::move(backend));
  }
  void TearDown() override {
    // Removes the scripted backend so that it does not reach later tests.
    platform::maps::Directions::replaceBackend(nullptr);
    ProfileViewModelsTest::TearDown();
  }

  static void storeCurrentAddress(const std::string& latitude, const std::string& longitude) {
    auto current = std::make_shared<AddressModel>();
    current->latitude = latitude;
    current->longitude = longitude;
    StoredValues::setCurrentAddress(current);
  }
  static RestaurantDetailModel restaurantAt(const std::string& latitude, const std::string& longitude) {
    RestaurantDetailModel restaurant;
    restaurant.latitude = latitude;
    restaurant.longlitude = longitude;
    return restaurant;
  }

  // Not owned. Directions holds the backend, so the pointer is good only until the next
  // replaceBackend.
  platform::maps::ScriptedDirectionsBackend* directions = nullptr;
};

TEST_F(ProfileViewModelsRouteTest, TheRouteLengthIsPublishedInMilesWithTwoDecimals) {
  storeCurrentAddress("53.7996", "-1.5491");
  // A mile is 1609.344 metres, so 4023.36 / 1609.344 gives 2.50.
  struct Case {
    double metres;
    const char* miles;
  } cases[] = {{1609.344, "1.00"}, {0, "0.00"}, {4023.36, "2.50"}, {160934.4, "100.00"}};
  // One view model serves all rounds, so each expected text differs from the one before it;
  // otherwise the wait would end on the old value.
  for (const auto& c : cases) {
    vm->fetchRouteDistance(restaurantAt("53.8041", "-1.5681"));
    ASSERT_EQ(directions->pendingCount(), 1u);
    const auto request = directions->requests().back();
    ASSERT_TRUE(request.source);
    EXPECT_DOUBLE_EQ(request.source->latitude, 53.7996);
    EXPECT_DOUBLE_EQ(request.source->longitude, -1.5491);
    ASSERT_TRUE(request.destination);
    EXPECT_DOUBLE_EQ(request.destination->latitude, 53.8041);
    // The second route is 1 metre long and would read 0.00, so getting 1.00 shows that the first
    // route counts.
    directions->respond({{platform::maps::Route{c.metres}, platform::maps::Route{1}}});
    ASSERT_TRUE(runUntil([&] { return *vm->distance == c.miles; })) << c.miles << " got " << *vm->distance;
  }
  // No route or an error leaves the distance as it was.
  vm->fetchRouteDistance(restaurantAt("53.8041", "-1.5681"));
  directions->respond({});
  vm->fetchRouteDistance(restaurantAt("53.8041", "-1.5681"));
  directions->fail({"No route."});
  // Nothing is expected to change, so there is no value to wait for; settling gives a wrong write
  // time to show.
  settle();
  EXPECT_EQ(*vm->distance, "100.00");
  EXPECT_FALSE(*vm->showError);
}

TEST_F(ProfileViewModelsRouteTest, NoRouteIsAskedForUnlessBothEndsAreKnownPlaces) {
  struct Case {
    const char* name;
    bool storeCurrent;
    const char* currentLatitude;
    const char* restaurantLatitude;
    const char* restaurantLongitude;
  } cases[] = {
      {"no current address", false, "", "53.8", "-1.5"},
      {"current address without a position", true, "", "53.8", "-1.5"},
      {"restaurant without a longitude", true, "53.79", "51.5", ""},
      {"restaurant position not a number", true, "53.79", "north", "-1.5"},
      {"restaurant off the earth", true, "53.79", "95", "-1.5"},
  };
  for (const auto& c : cases) {
    if (c.storeCurrent)
      storeCurrentAddress(c.currentLatitude, "-1.55");
    else
      StoredValues::setCurrentAddress(nullptr);
    vm->fetchRouteDistance(restaurantAt(c.restaurantLatitude, c.restaurantLongitude));
    settle();
    // The backend counts requests over all cases, so the total must stay at zero throughout.
    EXPECT_EQ(directions->requests().size(), 0u) << c.name;
    EXPECT_EQ(*vm->distance, "0.0") << c.name;
  }
}

TEST_F(ProfileViewModelsRouteTest, ARouteArrivingAfterTheScreenWentAwayWritesNothing) {
  storeCurrentAddress("53.7996", "-1.5491");
  // A weak pointer watches without owning, so it expires on reset only if the pending request
  // holds no strong reference.
  std::weak_ptr<ProfileViewModels> watched = vm;
  vm->fetchRouteDistance(restaurantAt("53.8041", "-1.5681"));
  vm.reset();
  EXPECT_TRUE(watched.expired()) << "the route does not keep the view model alive";
  directions->respond({{platform::maps::Route{1609.344}}});
  settle();
  EXPECT_EQ(directions->pendingCount(), 0u);
}

TEST_F(ProfileViewModelsRouteTest, TheOfflineEstimateGivesARoadLikeDistance) {
  // From here the directions pointer must not be used; its backend has been replaced.
  platform::maps::Directions::replaceBackend(nullptr);
  storeCurrentAddress("53.7996", "-1.5491");
  vm->fetchRouteDistance(restaurantAt("53.8041", "-1.5681"));
  ASSERT_TRUE(runUntil([&] { return *vm->distance != "0.0"; }));
  // About 1.35 km in a straight line, a little over a mile by road.
  EXPECT_EQ(*vm->distance, "1.09");
}

}  // namespace profile_view_models_help_and_routes_test
}  // namespace yumbora
