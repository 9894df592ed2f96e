// The restaurant information sheet: its weekday rows for delivery and collection, today's colour, the cuisines
// it names, and the sheet itself against the stand-in (the hygiene badge page, the switch, directions).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Page.h"
#include "app/ScreenDirectory.h"
#include "network/ProductWebSite.h"
#include "network/StoredValues.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateRegion.h"
#include "platform/net/URLSession.h"
#include "platform/services/ExternalOpener.h"
#include "restaurant/BusinessInfoSheetView.h"
#include "tests/support/ScreenTest.h"
#include "ui/Theme.h"

namespace yumbora {
namespace business_info_sheet_test {

using platform::ui::AnyView;
using platform::ui::Color;
namespace colors = platform::ui::colors;

// 12:00 UTC on Monday 14 and Friday 18 December 2026.
constexpr double kMondayNoon = 1797249600, kFridayNoon = 1797595200, kHour = 3600;

// One weekday's five texts written into the same day of the delivery times and of the collection times.
void writeDay(RestaurantDetailModel& r, int weekday, const OpeningDay& day) {
  // Writes through references, so the same five assignments serve the restaurant's own fields and
  // those of its collection times.
  auto set = [&](std::string& fo, std::string& fc, std::string& so, std::string& sc, std::string& st) {
    fo = day.firstOpen, fc = day.firstClose, so = day.secondOpen, sc = day.secondClose, st = day.status;
  };
  auto& p = r.pickTimeList;
  // Counted from Monday as 0. Only 0 and 4 are told apart; any other number writes Sunday, so a
  // test that needs another day has to set its fields itself.
  switch (weekday) {
    case 0:
      set(r.mondayFirstOpentime, r.mondayFirstClosetime, r.mondaySecondOpentime, r.mondaySecondClosetime,
          r.mondayStatus);
      set(p.mondayFirstOpentime, p.mondayFirstClosetime, p.mondaySecondOpentime, p.mondaySecondClosetime,
          p.mondayStatus);
      break;
    case 4:
      set(r.fridayFirstOpentime, r.fridayFirstClosetime, r.fridaySecondOpentime, r.fridaySecondClosetime,
          r.fridayStatus);
      set(p.fridayFirstOpentime, p.fridayFirstClosetime, p.fridaySecondOpentime, p.fridaySecondClosetime,
          p.fridayStatus);
      break;
    default:
      set(r.sundayFirstOpentime, r.sundayFirstClosetime, r.sundaySecondOpentime, r.sundaySecondClosetime,
          r.sundayStatus);
      set(p.sundayFirstOpentime, p.sundayFirstClosetime, p.sundaySecondOpentime, p.sundaySecondClosetime,
          p.sundayStatus);
  }
}

// Each case is written to Monday in both sets and read through separate rows, so equal texts show
// that delivery and collection follow the same rule. Today is given as Tuesday, which bears on the
// colours and not on these texts.
TEST(OpeningTimeRows, OneRuleFillsTheDeliveryAndTheCollectionRows) {
  struct Case {
    const char* what;
    OpeningDay day;
    const char* text;
  };
  // A period is left out when both its ends are empty or exactly "12:00 PM"; one real time is
  // enough to show it with the other end as written. A day with no period left is closed. The
  // status closes a day whatever its times, but only as the whole word "close" in any case, so
  // "closed" and " close" leave it open.
  const std::vector<Case> cases{
      {"all empty", {"", "", "", "", "open"}, "Closed"},
      {"all placeholders", {"12:00 PM", "12:00 PM", "12:00 PM", "12:00 PM", "open"}, "Closed"},
      {"placeholders and blanks", {"", "12:00 PM", "12:00 PM", "", ""}, "Closed"},
      {"all unset and closed", {"", "", "", "", "close"}, "Closed"},
      {"closed with times", {"11:00 AM", "02:00 PM", "", "", "close"}, "Closed"},
      {"closed in capitals", {"11:00 AM", "02:00 PM", "", "", "CLOSE"}, "Closed"},
      {"closed with a capital", {"11:00 AM", "02:00 PM", "", "", "Close"}, "Closed"},
      {"closed with a d is open", {"11:00 AM", "02:00 PM", "", "", "closed"}, "11:00 AM - 02:00 PM"},
      {"a blank before close is open", {"11:00 AM", "02:00 PM", "", "", " close"}, "11:00 AM - 02:00 PM"},
      {"two periods",
       {"11:00 AM", "02:30 PM", "05:00 PM", "11:00 PM", "open"},
       "11:00 AM - 02:30 PM, 05:00 PM - 11:00 PM"},
      {"second period unset", {"11:00 AM", "10:00 PM", "12:00 PM", "12:00 PM", "open"}, "11:00 AM - 10:00 PM"},
      {"first period unset", {"", "", "05:00 PM", "10:00 PM", "open"}, "05:00 PM - 10:00 PM"},
      {"only a first closing time", {"", "02:00 PM", "", "", ""}, " - 02:00 PM"},
      {"only a first opening time", {"11:00 AM", "", "", "", ""}, "11:00 AM - "},
      {"noon beside a set end", {"12:00 PM", "03:00 PM", "", "", ""}, "12:00 PM - 03:00 PM"},
      {"only a second closing time", {"", "", "", "11:00 PM", ""}, " - 11:00 PM"},
      {"second opening empty", {"11:00 AM", "02:00 PM", "", "11:00 PM", ""}, "11:00 AM - 02:00 PM,  - 11:00 PM"},
      {"noon written otherwise is a time", {"12:00 pm", "12:00PM", "", "", ""}, "12:00 pm - 12:00PM"},
  };
  for (const auto& c : cases) {
    RestaurantDetailModel restaurant;
    writeDay(restaurant, 0, c.day);
    auto delivery = OpeningTimeRows::empty(colors::black);
    delivery.fill(deliveryWeek(restaurant), "tuesday");
    auto collection = OpeningTimeRows::empty(colors::black);
    collection.fill(collectionWeek(restaurant.pickTimeList), "tuesday");
    EXPECT_EQ(delivery.texts[0], c.text) << "delivery: " << c.what;
    EXPECT_EQ(collection.texts[0], c.text) << "collection: " << c.what;
    // Tuesday was never written, so its times are still empty.
    EXPECT_EQ(delivery.texts[1], "Closed") << "every other day is unset";
  }
}

// The two sets disagree on both days: Monday has only delivery hours and Friday only collection
// hours. A row that fill failed to overwrite would therefore show in either direction.
TEST(OpeningTimeRows, SwitchingBetweenTheSetsLeavesNothingOfTheOther) {
  RestaurantDetailModel restaurant;
  writeDay(restaurant, 0, {"11:00 AM", "02:00 PM", "", "", "open"});
  // writeDay has just put the delivery hours into the collection times too, so Monday's are turned
  // back into placeholders here.
  restaurant.pickTimeList.mondayFirstOpentime = "12:00 PM";
  restaurant.pickTimeList.mondayFirstClosetime = "12:00 PM";
  restaurant.pickTimeList.fridayFirstOpentime = "11:30 AM";
  restaurant.pickTimeList.fridayFirstClosetime = "03:00 PM";
  auto rows = OpeningTimeRows::empty(colors::black);
  rows.fill(deliveryWeek(restaurant), "monday");
  EXPECT_EQ(rows.texts[0], "11:00 AM - 02:00 PM");
  EXPECT_EQ(rows.texts[4], "Closed");
  rows.fill(collectionWeek(restaurant.pickTimeList), "monday");
  EXPECT_EQ(rows.texts[0], "Closed") << "no collection on Monday: not the delivery hours";
  EXPECT_EQ(rows.texts[4], "11:30 AM - 03:00 PM");
  rows.fill(deliveryWeek(restaurant), "monday");
  EXPECT_EQ(rows.texts[0], "11:00 AM - 02:00 PM");
  EXPECT_EQ(rows.texts[4], "Closed");

  RestaurantDetailModel withoutCollection;
  writeDay(withoutCollection, 0, {"11:00 AM", "02:00 PM", "", "", "open"});
  // A fresh PickupTiming wipes the collection hours that writeDay added. The rows are filled with
  // delivery hours first, so that there is something to be left behind if the second fill skipped
  // a day.
  withoutCollection.pickTimeList = PickupTiming{};
  rows.fill(deliveryWeek(withoutCollection), "monday");
  rows.fill(collectionWeek(withoutCollection.pickTimeList), "monday");
  for (const auto& text : rows.texts) EXPECT_EQ(text, "Closed") << "no collection timing: every day closed";
}

TEST(OpeningTimeRows, TodaysRowIsGreenOnTheDevicesCalendarInAnyLanguage) {
  struct Case {
    const char* what;
    double moment;
    const char* locale;
    const char* zone;
    std::size_t green;  // 7: none
  };
  // The late case is 23:00 UTC on Monday, which is 08:00 on Tuesday in Tokyo, so row 1 is green.
  // The Sunday case goes back 24 hours to a day without hours, and being closed outweighs being
  // today.
  const std::vector<Case> cases{
      {"Monday in London", kMondayNoon, "en_GB", "Europe/London", 0},
      {"Friday in Paris on a French device", kFridayNoon, "fr_FR", "Europe/Paris", 4},
      {"Monday on a German device", kMondayNoon, "de_DE", "Europe/Berlin", 0},
      {"late Monday in London is Tuesday in Tokyo", kMondayNoon + 11 * kHour, "ja_JP", "Asia/Tokyo", 1},
      {"Sunday is closed, so nothing is green", kMondayNoon - 24 * kHour, "en_GB", "Europe/London", 7},
  };
  RestaurantDetailModel restaurant;
  for (int day : {0, 4}) writeDay(restaurant, day, {"11:00 AM", "02:00 PM", "", "", "open"});
  // Tuesday has to be open for the Tokyo case, since a closed row takes the main colour even when
  // it is today's.
  restaurant.tuesdayFirstOpentime = "09:00 AM";
  restaurant.tuesdayFirstClosetime = "05:00 PM";
  for (const auto& c : cases) {
    // The clock and the region must both be in place before todaysWeekdayName is called below.
    // They are made inside the loop, so each case has its own.
    platform::foundation::ScopedNow now{platform::foundation::Date(c.moment)};
    platform::foundation::ScopedDeviceRegion region(c.locale, c.zone);
    // The rows start in gray, which tells a row that fill left untouched from one it set to black
    // or green.
    auto rows = OpeningTimeRows::empty(colors::gray);
    rows.fill(deliveryWeek(restaurant), todaysWeekdayName());
    for (std::size_t i = 0; i < 7; ++i) {
      // Closed is decided first, then today, and every other open day is black. A green of 7
      // matches no row.
      Color expected = rows.texts[i] == "Closed" ? theme::mainColor() : i == c.green ? colors::green : colors::black;
      EXPECT_EQ(rows.timeColors[i], expected) << c.what << ", day " << i;
      EXPECT_EQ(rows.titleColors[i], expected) << c.what << ", day " << i;
    }
  }
}

TEST(BusinessInfoSheetCuisines, TheIdsAreReadTrimmedAndNamedInTheKnownOrder) {
  // The order is not by id, and id 1 stands twice. The names come from going through this list and
  // keeping the listed ids, so "2,1" gives Italian, Indian, Italian, while "2,2" names Indian
  // once.
  const std::vector<CuisineModel> known{
      {3, "Chinese", ""}, {1, "Italian", ""}, {2, "Indian", ""}, {1, "Italian", ""}, {-3, "Thai", ""}};
  struct Case {
    const char* listed;
    std::vector<std::string> names;
  };
  // Blanks around an id are dropped and the rest must be a whole number with at most one sign. A
  // part that is not, such as "2.0" or one too large to hold, is skipped without spoiling its
  // neighbours: ",,3," still gives Chinese.
  const std::vector<Case> cases{
      {"1, 2, 3", {"Chinese", "Italian", "Indian", "Italian"}},
      {"2,1", {"Italian", "Indian", "Italian"}},
      {"2,2", {"Indian"}},
      {"+2,-3", {"Indian", "Thai"}},
      {"+-3,-+2,++1,+,-", {}},  // one sign at most
      {"2.0, x, ,", {}},
      {",,3,", {"Chinese"}},
      {"", {}},
      {"99999999999999999999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(cuisineNamesOf(c.listed, known), c.names) << c.listed;
}

// Shows the sheet on a test screen, with the product's web site pointed at the test service. A
// test builds a restaurant, passes it to showSheet and then looks blocks up by identifier, reading
// their words with shownText.
class BusinessInfoSheet : public testing::ScreenTest {
protected:
  BusinessInfoSheet() : ScreenTest("yumbora-info-sheet-test") {}
  void SetUp() override {
    ScreenTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // next line could use a service that never started.
    if (HasFatalFailure()) return;
    ProductWebSite::setURL(service->baseUrl() + "/site");
  }
  void TearDown() override {
    // The site's address is set through a static call and would outlast this test, so it is
    // emptied before the service it points to is taken down.
    ProductWebSite::setURL("");
    ScreenTest::TearDown();
  }
  // Only the hygiene rating differs between tests. The cuisine ids match the known list that
  // showSheet uses by default.
  RestaurantDetailModel restaurant(const std::string& foodRating) {
    RestaurantDetailModel r;
    r.id = 9001;
    r.restaurantName = "Masala Junction";
    r.address = "41 Station Road, Yumbridge YB1 2AB";
    r.latitude = "53.8008";
    r.longlitude = "-1.5491";
    r.foodRating = foodRating;
    r.restaurantcuisine = "2, 3";
    r.averageRating = 4.2;
    r.totalReviews = 5;
    writeDay(r, 0, {"11:00 AM", "02:30 PM", "05:00 PM", "10:00 PM", "open"});
    // This replaces only the first collection period. The second stays as writeDay left it, so
    // collection reads "11:30 AM - 02:00 PM, 05:00 PM - 10:00 PM" and differs from delivery in its
    // first half alone.
    r.pickTimeList.mondayFirstOpentime = "11:30 AM";
    r.pickTimeList.mondayFirstClosetime = "02:00 PM";
    return r;
  }
  void showSheet(const RestaurantDetailModel& r,
                 std::vector<CuisineModel> known = {{2, "Indian", ""}, {3, "Chinese", ""}}) {
    ReviewModel review;
    review.id = 7;
    review.firstName = "Priya";
    review.rating = 5;
    review.message = "Lovely curry.";
    // Each sheet gets a number not used before in the test, so one shown after another is not
    // mistaken for the same view and does not keep its state.
    show(AnyView(BusinessInfoSheetView(r, {review}, std::move(known))).id(++shown));
    ASSERT_TRUE(waitFor("BusinessInfoSheetView"));
  }
  // Gives the first text found at the node or beneath it, a parent before its children. A missing
  // node and a node without text both give "(none)", so an expected text fails cleanly in either
  // case.
  std::string shownText(const std::string& identifier) {
    auto* node = host->findIdentifier(identifier);
    if (!node) return "(none)";
    std::string found = "(none)";
    std::function<void(const platform::ui::Node&)> walk = [&](const platform::ui::Node& n) {
      auto text = platform::ui::plainTextOf(n.primitive());
      // The walk goes on through the whole tree after a match; the second condition is what keeps
      // the first text.
      if (!text.empty() && found == "(none)") found = text;
      for (const auto& child : n.children()) walk(*child);
    };
    walk(*node);
    return found;
  }
  long long shown = 0;
};

TEST_F(BusinessInfoSheet, EveryBlockIsThereWithTheHygieneBadgeLoadedFromTheSite) {
  // Monday is the day with hours, and fixing the clock keeps the sheet the same on whichever day
  // the test runs.
  platform::foundation::ScopedNow now{platform::foundation::Date(kMondayNoon)};
  showSheet(restaurant(service->baseUrl() + "/site/hygiene-rating/4"));
  for (const char* block : {"info.rating", "info.review.7", "info.allReviews", "info.hygiene.page", "info.map",
                            "info.directions", "info.cuisines", "info.delivery", "info.collection", "info.weekdays"})
    EXPECT_TRUE(shows(block)) << block;
  EXPECT_EQ(shownText("info.cuisines"), "Indian, Chinese") << "\"2, 3\" keeps both";
  // The document can be there while requests are still running, so the wait also needs none under
  // way; otherwise the failure check below could come too early.
  ASSERT_TRUE(waitUntil([&] { return shows("web.document") && platform::net::URLSession::requestsUnderWay() == 0; }));
  EXPECT_FALSE(shows("web.failure"));
  EXPECT_EQ(shownText("info.delivery.time.Monday"), "11:00 AM - 02:30 PM, 05:00 PM - 10:00 PM");
  // "See all reviews" covers the sheet with the reviews list, and its way back returns to the sheet.
  ASSERT_TRUE(tapShown("info.allReviews"));
  ASSERT_TRUE(waitFor("unavailable.UsersReviewsView"));
  ASSERT_TRUE(host->tapIdentifier("unavailable.back"));
  // Both halves are needed: the cover has to be gone and the sheet has to be back beneath it.
  EXPECT_TRUE(waitUntil([&] { return !shows("unavailable.UsersReviewsView") && shows("info.allReviews"); }));
}

// Reviews that could not load say why in the reviews block, and "See all reviews" hands the reason to the list.
TEST_F(BusinessInfoSheet, ReviewsThatCouldNotLoadSayWhyHereAndInTheirList) {
  std::vector<std::string> handedOn;
  // Empties the shared directory however the test ends, also when an ASSERT returns early. It must
  // be declared after handedOn: locals go in reverse order, so the page below, which refers to
  // handedOn, is removed while the list still exists.
  struct Cleared {
    ~Cleared() { ScreenDirectory::shared().clear(); }
  } cleared;
  ScreenDirectory::shared().addPage(PageCase::usersreviewsView, [&handedOn](const Page& opened) {
    const auto* reviews = opened.as<page::UsersReviews>();
    // A page of another kind is recorded as a text that matches no case, so it fails the
    // comparison instead of being read through a null pointer.
    handedOn.push_back(reviews ? reviews->loadFailure : "(no reviews page)");
    return AnyView(platform::ui::Text("Customer Review")).accessibilityIdentifier("UsersReviewsView");
  });
  ReviewModel review;
  review.id = 7, review.firstName = "Priya", review.rating = 5;
  struct Case {
    const char* name;
    std::vector<ReviewModel> reviews;
    std::string failure;
    bool failed;
  } cases[] = {
      {"loaded", {review}, "", false},
      {"none", {}, "", false},
      {"failed", {}, "The reviews are resting.", true},
  };
  for (const auto& c : cases) {
    // The list opened by the case before is still up, and the new sheet takes its place. The last
    // argument is what sets "failed" apart from "none", as both have no reviews.
    show(AnyView(BusinessInfoSheetView(restaurant(""), c.reviews, {}, c.failure)).id(++shown));
    ASSERT_TRUE(waitFor("BusinessInfoSheetView")) << c.name;
    EXPECT_EQ(shows("info.reviewsFailed"), c.failed) << c.name;
    if (c.failed) EXPECT_EQ(shownText("info.reviewsFailed"), c.failure);
    EXPECT_EQ(shows("info.review.7"), !c.reviews.empty()) << c.name;
    // Drops what earlier cases recorded, so that the reasons checked below come from this tap.
    handedOn.clear();
    ASSERT_TRUE(tapShown("info.allReviews")) << c.name;
    ASSERT_TRUE(waitFor("UsersReviewsView")) << c.name;
    // The cover may be made more than once as it is drawn; each time with the same reason.
    ASSERT_FALSE(handedOn.empty()) << c.name;
    for (const auto& reason : handedOn) EXPECT_EQ(reason, c.failure) << c.name;
  }
}

TEST_F(BusinessInfoSheet, TheHygieneBlockIsAPageATextOrNothing) {
  struct Case {
    std::string rating;
    bool page;
    bool text;
  };
  // A web link is shown as a page and any other text as it stands. Two blanks still count as text;
  // only an empty rating leaves out both.
  const std::vector<Case> cases{{service->baseUrl() + "/site/hygiene-rating/2", true, false},
                                {"4.0", false, true},
                                {"  ", false, true},
                                {"", false, false}};
  for (const auto& c : cases) {
    showSheet(restaurant(c.rating));
    EXPECT_EQ(shows("info.hygiene.page"), c.page) << c.rating;
    EXPECT_EQ(shows("info.hygiene.text"), c.text) << c.rating;
    // The map shows that the sheet itself is up, so a missing hygiene block is not just a missing
    // sheet.
    EXPECT_TRUE(shows("info.map")) << c.rating;
  }
  // The restaurant still lists ids 2 and 3, but there is no known cuisine to name them by.
  showSheet(restaurant(""), {});
  EXPECT_FALSE(shows("info.cuisines")) << "no known cuisine: no block";
}

TEST_F(BusinessInfoSheet, TheSwitchAndASwipeChooseTheTimingSet) {
  showSheet(restaurant(""));
  const std::string delivery = "11:00 AM - 02:30 PM, 05:00 PM - 10:00 PM";
  const std::string collection = "11:30 AM - 02:00 PM, 05:00 PM - 10:00 PM";
  EXPECT_EQ(shownText("info.delivery.time.Monday"), delivery);
  ASSERT_TRUE(tapShown("info.collection"));
  EXPECT_EQ(shownText("info.collection.time.Monday"), collection);
  EXPECT_EQ(shownText("info.collection.time.Tuesday"), "Closed");
  ASSERT_TRUE(tapShown("info.delivery"));
  EXPECT_EQ(shownText("info.delivery.time.Monday"), delivery);
  auto* pages = host->findIdentifier("info.weekdays");
  ASSERT_TRUE(pages);
  // The pages keep their place while their content changes, so one centre serves both swipes.
  auto middle = pages->drawnFrame().center();
  // A drag of 80 to the left moves on to collection, and the same distance to the right goes back
  // to delivery.
  ASSERT_TRUE(host->drag(middle, {middle.x - 80, middle.y}));
  EXPECT_EQ(shownText("info.collection.time.Monday"), collection) << "a swipe to the left shows collection";
  ASSERT_TRUE(host->drag(middle, {middle.x + 80, middle.y}));
  EXPECT_EQ(shownText("info.delivery.time.Monday"), delivery);
}

TEST_F(BusinessInfoSheet, DirectionsGoFromTheChosenAddressToTheRestaurant) {
  auto& opener = platform::services::ExternalOpener::shared();
  // The opener is shared and remembers earlier links, so it is emptied for the count of one to
  // mean this tap.
  opener.forgetOpened();
  showSheet(restaurant(""));
  ASSERT_TRUE(tapShown("info.directions"));
  ASSERT_EQ(opener.opened().size(), 1u);
  // The destination is the written address and not the latitude and longitude. Its spaces become
  // %20 while its commas stay as they are.
  EXPECT_EQ(opener.opened()[0], "http://" + opener.mapsSite() + "/?daddr=41%20Station%20Road,%20Yumbridge%20YB1%202AB");
}

}  // namespace business_info_sheet_test
}  // namespace yumbora
