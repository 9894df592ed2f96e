// Table bookings page by page, one booking, cancelling and the rebook check, against the stand-in.
#include "tests/account/ProfileViewModelsFixture.h"

namespace yumbora {
namespace profile_view_models_bookings_test {

using testing::ProfileViewModelsTest;

// Drives the booking calls of the view model against the running service and checks the values it
// publishes. A test signs in, starts a call, then pumps the main run loop until the matching busy
// flag falls: isAPICalling for pages, inProgress for one booking, a cancellation or a restaurant.
// Nothing may be read before that wait, because the answers arrive through the loop. Refusals come
// from the service itself or from a scripted answer placed just before the call that is to use it.
// The helper loads a tab in a view model of its own, so the lists and counters under test stay
// untouched.
class ProfileViewModelsBookingsTest : public ProfileViewModelsTest {
protected:
  std::vector<ReservationModel> loadTab(bool previous) {
    auto tab = std::make_shared<ProfileViewModels>();
    tab->isPreviousOrder = previous;
    tab->fetchBookings(false);
    EXPECT_TRUE(runUntil([&] { return !*tab->isAPICalling; }));
    return previous ? *tab->arrPreviousReservation : *tab->arrUpcomingReservation;
  }
};

// The steps share one view model and depend on their order. The first page lists 4 and moves the
// counter from 1 to 2; asking for page 2 adds nothing, so both numbers stay. The last step lists 4
// again, not 8, because a first page replaces the list.
TEST_F(ProfileViewModelsBookingsTest, BookingPagesFillTheirTabAndAnEmptyPageDoesNotAdvance) {
  signInDemoDiner();
  struct Step {
    bool previous;
    bool loadMore;
    std::size_t listed;
    std::int64_t nextPage;
    std::int64_t total;
  } steps[] = {
      {false, false, 4, 2, 4}, {false, true, 4, 2, 4},  // nothing more: the page stays where it was
      {true, false, 6, 2, 6},  {true, true, 6, 2, 6},  {false, false, 4, 2, 4},  // a first page replaces the list
  };
  for (const auto& step : steps) {
    vm->isPreviousOrder = step.previous;
    vm->fetchBookings(step.loadMore);
    // Just a first page raises inProgress. Waiting on that flag would end at once for a further
    // page, so the wait below watches isAPICalling.
    EXPECT_EQ(*vm->inProgress, !step.loadMore);
    ASSERT_TRUE(waitForPage());
    const auto& list = step.previous ? *vm->arrPreviousReservation : *vm->arrUpcomingReservation;
    EXPECT_EQ(list.size(), step.listed);
    EXPECT_EQ(*(step.previous ? vm->currentPreviousPage : vm->currentUpcomingPage), step.nextPage);
    EXPECT_EQ(*(step.previous ? vm->totalPrevious : vm->totalUpcoming), step.total);
    EXPECT_FALSE(*vm->inProgress);
  }
  const auto& upcoming = *vm->arrUpcomingReservation;
  // Starts at 1 so that each booking is compared with the one before it; equal dates pass.
  for (std::size_t i = 1; i < upcoming.size(); ++i)
    EXPECT_LE(upcoming[i - 1].bookingDate, upcoming[i].bookingDate) << "upcoming bookings come soonest first";
  for (const auto& booking : upcoming) {
    EXPECT_NE(booking.status, "Cancel");
    EXPECT_EQ(booking.restaurant.id, std::stoll(booking.restaurantId)) << "each booking carries its restaurant";
  }
  EXPECT_FALSE(*vm->showError);
}

// The tab is fixed when the call is made, not when the answer lands: the flag is switched while
// the page is in flight, yet the 6 bookings go to the previous list.
TEST_F(ProfileViewModelsBookingsTest, ABookingsPageLandsInTheTabThatAskedAndASecondCallIsIgnored) {
  signInDemoDiner();
  vm->isPreviousOrder = true;
  vm->fetchBookings(false);
  vm->isPreviousOrder = false;
  vm->fetchBookings(false);  // ignored: a page is in flight
  vm->fetchBookings(true);
  // Read before the loop runs again, so it shows that the two ignored calls did not move the
  // counter even for a moment.
  EXPECT_EQ(*vm->currentUpcomingPage, 1);
  ASSERT_TRUE(waitForPage());
  EXPECT_EQ(vm->arrPreviousReservation->size(), 6u);
  EXPECT_EQ(*vm->totalPrevious, 6);
  EXPECT_EQ(*vm->currentPreviousPage, 2);
  EXPECT_TRUE(vm->arrUpcomingReservation->empty());
  EXPECT_EQ(*vm->totalUpcoming, 0);
  EXPECT_EQ(*vm->currentUpcomingPage, 1);
}

// A failed first page leaves an empty list and counter 1, while a failed next page keeps the 4
// bookings and counter 2. Status 200 is not enough: a body without a usable list of bookings
// counts as a failure as well.
TEST_F(ProfileViewModelsBookingsTest, AFailedBookingsPageIsSilentAndEmptiesOnlyAFirstPage) {
  signInDemoDiner();
  struct Case {
    const char* name;
    bool loadMore;
    int status;
    const char* body;
    std::size_t listedAfter;
  } cases[] = {
      {"first page refused", false, 500, R"({"message":"Bookings are resting."})", 0},
      {"next page refused", true, 500, R"({"message":"Bookings are resting."})", 4},
      {"first page unreadable", false, 200, R"({"total":4})", 0},
      {"next page unreadable", true, 200, R"({"data":7})", 4},
  };
  for (const auto& c : cases) {
    vm = std::make_shared<ProfileViewModels>();
    // This load must finish before the answer is scripted. A scripted answer serves one request,
    // and this one would use it up.
    vm->fetchBookings(false);
    ASSERT_TRUE(waitForPage());
    ASSERT_EQ(vm->arrUpcomingReservation->size(), 4u);
    scriptNext("bookings/", c.status, c.body);
    vm->fetchBookings(c.loadMore);
    ASSERT_TRUE(waitForPage()) << c.name;
    // Drops a scripted answer that was not used, so that it cannot reach the next case.
    service->testScript().clearAll();
    EXPECT_EQ(vm->arrUpcomingReservation->size(), c.listedAfter) << c.name;
    EXPECT_FALSE(*vm->showError) << c.name;
    EXPECT_EQ(*vm->currentUpcomingPage, c.loadMore ? 2 : 1) << c.name;
    EXPECT_FALSE(*vm->inProgress) << c.name;
  }
}

TEST_F(ProfileViewModelsBookingsTest, OneBookingLoadsForItsOwnerOnly) {
  signInDemoDiner();
  auto upcoming = loadTab(false);
  ASSERT_FALSE(upcoming.empty());
  vm->bookingId = upcoming.front().id;
  vm->fetchBookingDetail();
  EXPECT_TRUE(*vm->inProgress);
  ASSERT_TRUE(waitForAnswer());
  ASSERT_TRUE(vm->arrReservation->has_value());
  EXPECT_EQ((*vm->arrReservation)->id, upcoming.front().id);
  EXPECT_EQ((*vm->arrReservation)->bookingId, upcoming.front().bookingId);

  // Signing up replaces the stored customer and signed-in user, but vm keeps its bookingId. The
  // same request is therefore repeated in another diner's name.
  signUpOtherDiner();
  vm->fetchBookingDetail();
  ASSERT_TRUE(waitForAnswer());
  EXPECT_TRUE(*vm->showError);
  EXPECT_EQ(*vm->errorMessage, "We could not find that booking.");
  ASSERT_TRUE(vm->arrReservation->has_value()) << "a failed load keeps the booking shown";
  EXPECT_EQ((*vm->arrReservation)->id, upcoming.front().id);
}

TEST_F(ProfileViewModelsBookingsTest, OnlyTheOwnersUpcomingBookingCanBeCancelled) {
  signInDemoDiner();
  vm->fetchBookings(false);
  ASSERT_TRUE(waitForPage());
  // A copy, because cancelling shortens the published list and the tests below still need both the
  // cancelled booking and its neighbour.
  auto upcoming = *vm->arrUpcomingReservation;
  auto previous = loadTab(true);
  // Two are needed: the second is cancelled here, the first stays upcoming for the other diner's
  // attempt at the end.
  ASSERT_GE(upcoming.size(), 2u);
  ASSERT_FALSE(previous.empty());

  struct Outcome {
    // Collects each completion call, so comparing with a one-element vector fails both when the
    // completion never comes and when it comes twice.
    std::vector<bool> results;
    std::string messageAtCompletion;
  };
  auto cancel = [&](const ReservationModel& booking) {
    // Shared with the completion, so the outcome stays alive however late the callback runs.
    auto outcome = std::make_shared<Outcome>();
    vm->showError = false;
    // A marker that shows whether the alert text was already set when the completion ran.
    vm->errorMessage = std::string("before");
    vm->cancelBooking("Plans changed", booking, [outcome, this](bool cancelled) {
      outcome->results.push_back(cancelled);
      outcome->messageAtCompletion = *vm->errorMessage;
    });
    EXPECT_TRUE(waitForAnswer());
    return outcome;
  };

  auto done = cancel(upcoming[1]);
  EXPECT_EQ(done->results, std::vector<bool>{true});
  EXPECT_FALSE(*vm->showError);
  ASSERT_EQ(vm->arrUpcomingReservation->size(), upcoming.size() - 1);
  for (const auto& booking : *vm->arrUpcomingReservation) EXPECT_NE(booking.id, upcoming[1].id);
  // Loaded afresh from the service, which shows that the cancellation was stored there and not
  // merely taken off the local list.
  auto nowPrevious = loadTab(true);
  auto cancelled = std::find_if(nowPrevious.begin(), nowPrevious.end(),
                                [&](const ReservationModel& booking) { return booking.id == upcoming[1].id; });
  ASSERT_NE(cancelled, nowPrevious.end());
  EXPECT_EQ(cancelled->status, "Cancel");
  EXPECT_EQ(cancelled->cancelReason, "Plans changed");

  struct Refusal {
    const char* name;
    ReservationModel booking;
    const char* message;
  } refusals[] = {
      {"a booking in the past", previous.front(), "Only an upcoming booking can be cancelled."},
      {"a cancelled booking", *cancelled, "Only an upcoming booking can be cancelled."},
  };
  for (const auto& refusal : refusals) {
    auto outcome = cancel(refusal.booking);
    EXPECT_EQ(outcome->results, std::vector<bool>{false}) << refusal.name;
    EXPECT_EQ(outcome->messageAtCompletion, "before") << "the completion comes before the alert: " << refusal.name;
    EXPECT_TRUE(*vm->showError) << refusal.name;
    EXPECT_EQ(*vm->errorMessage, refusal.message) << refusal.name;
  }

  // The first booking is still upcoming, so its state cannot be the ground for refusal; the
  // message is the one for a booking that is not found.
  signUpOtherDiner();
  auto foreign = cancel(upcoming[0]);
  EXPECT_EQ(foreign->results, std::vector<bool>{false});
  EXPECT_EQ(*vm->errorMessage, "We could not find that booking.");
}

// The restaurant's setting is compared without regard to case but is not trimmed: "YeS" allows
// rebooking, " yes" does not.
TEST_F(ProfileViewModelsBookingsTest, BookAgainNeedsARestaurantThatTakesBookings) {
  signInDemoDiner();
  struct Case {
    const char* restaurantId;
    const char* scriptedBookTable;  // null: the seeded restaurant as it is
    bool rebooks;
    const char* message;
  } cases[] = {
      {"2", nullptr, true, ""},  // "yes"
      {"2", "YeS", true, ""},
      {"2", " yes", false, ProfileViewModels::kNotTakingBookingsMessage},
      {"2", "", false, ProfileViewModels::kNotTakingBookingsMessage},
      {"1", nullptr, false, ProfileViewModels::kNotTakingBookingsMessage},
      {"999", nullptr, false, "We could not find that restaurant."},
  };
  for (const auto& c : cases) {
    vm = std::make_shared<ProfileViewModels>();
    // Tests the pointer, not the text: a null entry leaves the seeded restaurant to answer.
    if (c.scriptedBookTable)
      scriptNext("restaurants/*", 200, Json{{"id", 2}, {"restaurant_booktable", c.scriptedBookTable}}.dump());
    ReservationModel booking;
    booking.restaurantId = c.restaurantId;
    vm->fetchReservationRestaurant(booking);
    EXPECT_TRUE(*vm->inProgress);
    ASSERT_TRUE(waitForAnswer()) << c.restaurantId;
    EXPECT_EQ(*vm->rebookingNow, c.rebooks) << c.restaurantId;
    EXPECT_EQ(*vm->showError, !c.rebooks) << c.restaurantId;
    EXPECT_EQ(*vm->errorMessage, c.message) << c.restaurantId;
  }

  // With the diner's id while signed in, with nothing once signed out.
  for (bool signedIn : {true, false}) {
    // Changes just the flag. The customer id stays stored, so the flag alone decides whether it is
    // sent.
    platform::foundation::UserDefaults::standard().set(StoredKey::isLogin, signedIn);
    // Without this, an address logged by an earlier request could satisfy the checks below.
    log->clear();
    ReservationModel booking;
    booking.restaurantId = "2";
    vm->fetchReservationRestaurant(booking);
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(log->contains("/restaurants/2?customer_id=1"), signedIn);
    // The space and brace right after the id rule out a query string.
    EXPECT_EQ(log->contains("/restaurants/2 {"), !signedIn) << "the answer's line names the bare address";
  }
}

}  // namespace profile_view_models_bookings_test
}  // namespace yumbora
