/*
 * Checks NearbyListing against a deliberately simple computation of the same answer, as whole
 * strings. The fixture fills a store on a temporary SQLite file with restaurants, a cuisine and a
 * banner; plainAnswer filters, sorts and dumps those records itself, and the tests expect
 * listing.answer to give identical text. One test varies the request over fixed data, the other
 * changes the data under one request and also watches when the parsed restaurants are replaced.
 * Because text is compared, number forms, escaping and the order of the entries count as much as
 * the values.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "ServiceFixture.h"
#include "service/Endpoints.h"
#include "service/Geography.h"
#include "service/NearbyListing.h"

namespace standin::testing {
namespace nearby_listing_tests {

// Only text here: it takes the place of the "{media}" marker, so "{media}/banner-1.png" becomes
// kBase + "/media/banner-1.png". No request is sent to it.
const std::string kBase = "http://127.0.0.1:9";

// The nearby answer written the plain way: each record copied whole, given its distance and favourite mark,
// and the whole answer written out at once.
std::string plainAnswer(Store& store, const NearbyListing::Request& request) {
  // Each pair holds the unrounded distance and a copy of the record, so the marks written further
  // down do not touch the store's own records.
  std::vector<std::pair<double, Json>> found;
  for (const auto& record : store.records("restaurant")) {
    // Restaurant 7 is stored as a list and has no named fields to read.
    if (!record.is_object()) continue;
    // A coordinate that is present must be text, as get_ref throws on a number. An absent one and
    // an unreadable one both end as nullopt, and the record is skipped.
    auto lat = record.contains("sourcelatitude")
                   ? parseCoordinate(&record["sourcelatitude"].get_ref<const std::string&>())
                   : std::nullopt;
    auto lng = record.contains("sourcelongitude")
                   ? parseCoordinate(&record["sourcelongitude"].get_ref<const std::string&>())
                   : std::nullopt;
    if (!lat || !lng) continue;
    // Cuisine 0 means no filter.
    if (request.cuisine != 0) {
      // Commas at both ends and no blanks make the search match whole numbers: "3, 12" becomes
      // ",3,12,", where ",12," is found but ",2," is not.
      std::string listed = "," + record.value("restaurant_cuisine", "") + ",";
      std::erase(listed, ' ');
      if (listed.find("," + std::to_string(request.cuisine) + ",") == std::string::npos) continue;
    }
    double miles = greatCircleMiles(request.latitude, request.longitude, *lat, *lng);
    // The limit is inclusive and is held against the exact distance; rounding comes later and
    // cannot bring a restaurant into reach.
    if (miles <= request.withinMiles) found.emplace_back(miles, record);
  }
  // Restaurants 2 and 3 stand at the same place and tie. A stable sort leaves them in the store's
  // order; otherwise the text could differ from run to run.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Json restaurants = Json::array();
  for (auto& [miles, record] : found) {
    // Rounded to hundredths: 1.2345 becomes 123.45, then 123, then 1.23. This overwrites a
    // distance the record brought itself, as 1 and 2 do, or adds one.
    record["distance"] = std::round(miles * 100) / 100;
    auto id = record.value("id", std::int64_t{0});
    // The request holds a bare pointer, which must not be null and must outlive the call.
    const auto& favourites = *request.favourites;
    // Written as the number 1 or 0; true or false would be different text.
    record["is_favourite"] = std::find(favourites.begin(), favourites.end(), id) != favourites.end() ? 1 : 0;
    restaurants.push_back(record);
  }
  Json answer{{"id", 0},
              {"cuisines", store.records("cuisine")},
              {"restaurants", restaurants},
              {"favoriteRestaurants", *request.favourites},
              {"banner_lists", store.records("banner")}};
  // Done on the finished answer, so that markers in restaurants and banners alike are replaced.
  resolveMediaLinks(answer, kBase);
  return answer.dump();
}

Json restaurant(std::int64_t id, const char* lat, const char* lng, const char* cuisines) {
  return Json{{"id", id},
              {"restaurant_name", "Kitchen " + std::to_string(id)},
              {"sourcelatitude", lat},
              {"sourcelongitude", lng},
              {"restaurant_cuisine", cuisines},
              {"image_url", "{media}/restaurant-" + std::to_string(id) + ".png"}};
}

// A small town: restaurants that carry their own "distance" and "is_favourite" (in either order), some that
// carry neither, texts that need escaping, two at one place, and records the listing cannot place.
struct NearbyListingTest : ::testing::Test {
  // Order matters: the database file lies in the folder, and members are destroyed in reverse, so
  // the database goes before its folder does.
  TempFolder folder;
  Database db{folder.path() / "service.sqlite"};
  std::unique_ptr<Store> store;
  NearbyListing listing;
  std::vector<std::int64_t> favourites{2, 4};
  // All copies of this request point at the fixture's one favourites list. Ten miles takes in
  // restaurant 4, a little over nine miles away, but not 5.
  NearbyListing::Request near{
      .latitude = 53.80, .longitude = -1.55, .cuisine = 0, .withinMiles = 10, .favourites = &favourites};

  void SetUp() override {
    // The tables are created before the Store is built on them, which is why store is a pointer
    // filled here and not a plain member.
    Store::createTables(db);
    store = std::make_unique<Store>(db);
    auto first = restaurant(1, "53.8010", "-1.5490", "3, 12");
    first["distance"] = "";
    first["is_favourite"] = 0;
    first["restaurant_about"] = "Say \"hello\" \\ caf\u00e9 \u2013 \t tabs";
    store->putRecord("restaurant", 1, std::nullopt, first);
    auto second = restaurant(2, "53.8200", "-1.5700", "12");
    second["is_favourite"] = 1;
    second["food_rating"] = "{site}/hygiene/2";
    second["distance"] = 0;
    store->putRecord("restaurant", 2, std::nullopt, second);
    store->putRecord("restaurant", 3, std::nullopt, restaurant(3, "53.8200", "-1.5700", "4"));
    store->putRecord("restaurant", 4, std::nullopt, restaurant(4, "53.7000", "-1.4000", "3"));
    store->putRecord("restaurant", 5, std::nullopt, restaurant(5, "51.5000", "-0.1200", "3"));
    store->putRecord("restaurant", 6, std::nullopt, restaurant(6, "", "-1.5500", "3"));
    store->putRecord("restaurant", 7, std::nullopt, Json::array({1, 2}));
    store->putRecord("cuisine", 3, std::nullopt, Json{{"id", 3}, {"cuisine_name", "Curry"}});
    store->putRecord("banner", 1, std::nullopt, Json{{"id", 1}, {"banner_image", "{media}/banner-1.png"}});
  }

  // Uses the fixture's one listing each time, so anything it keeps from an earlier answer is still
  // there for the next.
  std::string answer(const NearbyListing::Request& request) { return listing.answer(*store, kBase, request); }
};

TEST_F(NearbyListingTest, TheAnswerIsTheTextOfTheRecordsThemselves) {
  // Declared out here because a request only points at its favourites.
  std::vector<std::int64_t> none;
  struct Case {
    const char* what;
    NearbyListing::Request request;
  };
  // Changes a copy, so near stays the same for every case.
  auto with = [this](std::function<void(NearbyListing::Request&)> change) {
    auto request = near;
    change(request);
    return request;
  };
  // Cuisine 12 leaves restaurants 1 and 2. A reach of 1.5 leaves only 1, since 2 and 3 are about
  // 1.6 miles away. The far town has only 5, and the last request gives an empty list.
  for (const auto& c : std::vector<Case>{
           {"the town, favourites marked", near},
           {"no favourites", with([&](auto& r) { r.favourites = &none; })},
           {"one cuisine among several listed", with([](auto& r) { r.cuisine = 12; })},
           {"a cuisine nobody serves", with([](auto& r) { r.cuisine = 99; })},
           {"a short reach", with([](auto& r) { r.withinMiles = 1.5; })},
           {"from the far town", with([](auto& r) { r.latitude = 51.5, r.longitude = -0.12; })},
           {"from nowhere near", with([](auto& r) { r.latitude = 10, r.longitude = 10; })},
       }) {
    EXPECT_EQ(answer(c.request), plainAnswer(*store, c.request)) << c.what;
  }
  // Two equal texts could share a mistake, so a few facts are checked directly. Restaurant 1 comes
  // first, at under a tenth of a mile.
  auto parsed = Json::parse(answer(near));
  ASSERT_EQ(parsed["restaurants"].size(), 4u) << "the far town, a missing position and a list are not placed";
  EXPECT_EQ(parsed["restaurants"][0]["id"], 1);
  EXPECT_EQ(parsed["restaurants"][0]["image_url"], kBase + "/media/restaurant-1.png");
  EXPECT_EQ(parsed["banner_lists"][0]["banner_image"], kBase + "/media/banner-1.png");
}

TEST_F(NearbyListingTest, AWriteThatChangesWhatIsListedIsListedAtOnce) {
  struct Case {
    const char* what;
    std::function<void(Store&)> write;
    bool changes;
    bool restaurantsReadAgain = true;  // rather than kept parsed
  };
  // The cases run in order on one store and build on each other: group 40 holds just the
  // restaurant opened in the case before its closing.
  for (const auto& c : std::vector<Case>{
           {"a restaurant renamed",
            [](Store& s) {
              auto r = *s.record("restaurant", 3);
              r["restaurant_name"] = "Renamed";
              s.putRecord("restaurant", 3, std::nullopt, r);
            },
            true},
           {"a restaurant moved out of reach",
            [](Store& s) { s.putRecord("restaurant", 1, std::nullopt, restaurant(1, "51.5", "-0.12", "3")); }, true},
           {"a restaurant opened",
            [](Store& s) { s.putRecord("restaurant", 8, 40, restaurant(8, "53.8000", "-1.5500", "3")); }, true},
           {"restaurants of a group closed", [](Store& s) { s.removeRecordsOf("restaurant", 40); }, true},
           {"a cuisine added",
            [](Store& s) {
              s.putRecord("cuisine", 4, std::nullopt, Json{{"id", 4}, {"cuisine_name", "Pizza"}});
            },
            true, false},
           {"a banner changed",
            [](Store& s) {
              s.putRecord("banner", 1, std::nullopt, Json{{"id", 1}, {"banner_image", "{media}/b.png"}});
            },
            true, false},
           {"a restaurant renamed within a change",
            [](Store& s) {
              Store::Transaction change(s);
              // The whole record is replaced, which drops the food_rating restaurant 2 was seeded
              // with, and that shows in the answer.
              s.putRecord("restaurant", 2, std::nullopt, restaurant(2, "53.8200", "-1.5700", "12"));
              change.commit();
            },
            true},
           {"a change rolled back after the listing was read within it",
            [this](Store& s) {
              Store::Transaction change(s);
              s.putRecord("restaurant", 3, std::nullopt, restaurant(3, "53.8000", "-1.5500", "4"));
              // The result is dropped on purpose. Reading here gives the listing a chance to keep
              // restaurant 3 at its uncommitted place, which must be gone after the rollback.
              answer(near);
              change.rollback();
            },
            false},
           {"another kind written in a change",
            [](Store& s) {
              Store::Transaction change(s);
              s.putRecord("order", 1, 1, Json{{"id", 1}});
              change.commit();
            },
            false, false},
       }) {
    // Asked before the write, so that there is an earlier answer which could wrongly be given
    // again.
    auto before = answer(near);
    auto parsedBefore = store->sharedRecords("restaurant");
    c.write(*store);
    // This compares identity, not content: after the rollback the restaurants are equal to the
    // earlier ones, yet a new reading is expected.
    EXPECT_EQ(store->sharedRecords("restaurant") != parsedBefore, c.restaurantsReadAgain) << c.what;
    auto after = answer(near);
    EXPECT_EQ(after, plainAnswer(*store, near)) << c.what;
    // Guards the cases themselves: a write meant to show must alter the text, and the others must
    // leave it alone.
    EXPECT_EQ(after != before, c.changes) << c.what;
  }
}

}  // namespace nearby_listing_tests
}  // namespace standin::testing
