// The nearby answer's restaurants as the app reads them out of a list decoded from a kept document: the same
// restaurants as an eager decode gives, each decoded once when first read, whatever is done with the list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "models/FieldTable.h"
#include "models/ListingRecords.h"
#include "platform/foundation/JsonDocument.h"

namespace yumbora {
namespace lazy_record_list_tests {

using platform::foundation::JsonDocument;

// Builds nearby answers of any length and reads them back through a list that decodes its records
// on demand. Restaurant n gets id n and business id 10n, so a wrong or mixed-up record shows in
// the numbers. answerJson gathers the restaurants, and keptAnswer decodes the answer while a
// DocumentKeeping is in force. The tests then compare use by use with an eager decode, check that
// broken restaurants fail during the decode itself, and read one list from two threads.
Json restaurantJson(int id) {
  return {{"id", id},
          {"restaurant_name", "Restaurant " + std::to_string(id)},
          {"allergies", Json::array({"Nuts"})},
          {"business", {{"id", id * 10}}},
          {"new", "1"}};
}

// Ids start at 1 and indexes at 0, so index i holds the restaurant with id i + 1.
Json answerJson(int restaurants) {
  Json list = Json::array();
  for (int id = 1; id <= restaurants; ++id) list.push_back(restaurantJson(id));
  return {{"id", 3}, {"restaurants", list}, {"favoriteRestaurants", Json::array({2})}};
}

// The answer decoded as a large answer is: from the fast parser's document, which only the records keep
// once this returns (the text is gone too).
RestaurantListModel keptAnswer(const Json& answer) {
  auto document = std::make_shared<JsonDocument>();
  // ASSERT cannot be used here, since it returns without a value and this function returns a
  // record.
  EXPECT_TRUE(document->parse(answer.dump()));
  // The root is taken first because the next statement moves the document pointer away.
  const platform::foundation::JsonView root = document->root();
  // Must be alive while decodeView runs, as it is what lets the records keep the document. It ends
  // with this function, and from then on the records alone hold the document.
  DocumentKeeping keeping(std::move(document));
  return decodeView<RestaurantListModel>(root);
}

TEST(LazyRecordList, ReadsAsTheEagerDecodeWhateverTheUse) {
  const Json answer = answerJson(40);
  const auto eager = decodeRecord<RestaurantListModel>(answer);
  ASSERT_EQ(eager.restaurants.decodedCount(), 40u) << "a tree's list is decoded whole";
  struct Case {
    const char* what;
    // Takes the list as non-const so that a case can change it; cases that only read go through
    // std::as_const.
    std::function<std::vector<std::int64_t>(LazyRecordList<RestaurantDetailModel>&)> use;
    std::vector<std::int64_t> ids;       // what the use gives
    std::size_t decoded;                 // the records of the list decoded afterwards
    std::vector<std::int64_t> idsAfter;  // the list's ids afterwards (read last)
  };
  std::vector<std::int64_t> every;
  for (int id = 1; id <= 40; ++id) every.push_back(id);
  const Case cases[] = {
      {"nothing read", [](auto&) { return std::vector<std::int64_t>{}; }, {}, 0, every},
      {"one by index, twice",
       [](auto& list) {
         const auto& shown = std::as_const(list);
         // Index 30 gives id 31 and business id 310. Both reads hit the same record, so the count
         // rises by one only.
         return std::vector<std::int64_t>{shown[30].id, shown[30].business.id};
       },
       {31, 310},
       1,
       every},
      {"front, back and at",
       [](auto& list) {
         return std::vector<std::int64_t>{list.front().id, list.back().id, std::as_const(list).at(7).id};
       },
       {1, 40, 8},
       3,
       every},
      {"a restaurant copied out and changed",
       [](auto& list) {
         RestaurantDetailModel copy = list[5];
         copy.id = 99;
         // The copy is independent: it reports 99 while the list still gives 6 for index 5.
         return std::vector<std::int64_t>{copy.id, list[5].id};
       },
       {99, 6},
       1,
       every},
      {"a restaurant changed in place",
       [](auto& list) {
         // The change is made in the list's own record. Later reads must return that record and
         // not decode it afresh, or the 77 would be lost.
         list[2].id = 77;
         return std::vector<std::int64_t>{list[2].id};
       },
       {77},
       1,
       [&] {
         auto ids = every;
         ids[2] = 77;
         return ids;
       }()},
      {"a copy of the list changed",
       [](auto& list) {
         (void)list[0];
         // Index 0 is already decoded when the copy is made and index 1 is not, so the changes
         // below cover both states. Neither may reach the original list, which still gives 1 and
         // 2.
         auto copy = list;
         copy[0].id = 55;
         copy[1].id = 56;
         return std::vector<std::int64_t>{copy[0].id, copy[1].id, list[0].id, list[1].id};
       },
       {55, 56, 1, 2},
       2,
       every},
      {"iterated by a loop",
       [](auto& list) {
         std::vector<std::int64_t> ids;
         // The filter has to read each id, so all 40 records are decoded although four ids are
         // collected.
         for (const auto& restaurant : std::as_const(list))
           if (restaurant.id % 10 == 0) ids.push_back(restaurant.id);
         return ids;
       },
       {10, 20, 30, 40},
       40,
       every},
      {"a restaurant added",
       [](auto& list) {
         // The added record counts as decoded, while the 40 before it stay untouched, hence a
         // count of 1. Its default id is the 0 at the end of idsAfter.
         list.push_back(RestaurantDetailModel{});
         return std::vector<std::int64_t>{};
       },
       {},
       1,
       [&] {
         auto ids = every;
         ids.push_back(0);
         return ids;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh answer for each case, so that the count starts at 0 and no change carries over.
    auto answerRead = keptAnswer(answer);
    auto& list = answerRead.restaurants;
    ASSERT_EQ(list.size(), eager.restaurants.size());
    EXPECT_EQ(list.decodedCount(), 0u) << "nothing is decoded at arrival";
    EXPECT_EQ(c.use(list), c.ids);
    // Has to come before the loop below, which reads the whole list and so decodes what is left.
    EXPECT_EQ(list.decodedCount(), c.decoded);
    std::vector<std::int64_t> ids;
    for (const auto& restaurant : list) ids.push_back(restaurant.id);
    EXPECT_EQ(ids, c.idsAfter);
    EXPECT_EQ(answerRead.favoriteRestaurants, std::vector<std::int64_t>{2});
  }
  // Taken whole, the records come out equal to the eager decode's.
  auto taken = keptAnswer(answer).restaurants.toVector();
  ASSERT_EQ(taken.size(), 40u);
  for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_TRUE(fields::recordsEqual(taken[i], eager.restaurants[i])) << i;
}

TEST(LazyRecordList, AMalformedRestaurantFailsTheAnswerWithItsPath) {
  struct Case {
    const char* what;
    int at;  // the restaurant broken, counted from 0
    Json broken;
    std::string error;  // "" when the answer decodes
  };
  const Case cases[] = {
      {"a text where the business belongs",
       2000,
       {{"business", "none"}},
       "restaurants[2000].business: expected an object, found a text"},
      {"a number among the allergies",
       2999,
       {{"allergies", Json::array({"Nuts", 5})}},
       "restaurants[2999].allergies[1]: expected a text, found a number"},
      {"no object at all", 2, Json::array(), "restaurants[2]: expected an object, found an array"},
      {"the first of two broken members in reading order",
       10,
       {{"cuisine_list", 1}, {"promotions", 1}, {"business", 1}, {"allergies", 1}},
       "restaurants[10].allergies: expected an array, found a number"},
      {"an empty array where the business belongs reads as none", 7, {{"business", Json::array()}}, ""},
      {"a broken member the restaurant drops", 1500, {{"table", "none"}, {"surcharges", Json::array({1})}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilt for each case, because the damage is done in place.
    Json answer = answerJson(3000);
    Json& restaurant = answer["restaurants"][static_cast<std::size_t>(c.at)];
    // An object overwrites single members of a good restaurant; any other value, such as the empty
    // array, replaces the restaurant entirely.
    if (c.broken.is_object())
      for (const auto& [key, value] : c.broken.items()) restaurant[key] = value;
    else
      restaurant = c.broken;
    for (bool kept : {false, true}) {
      std::string error;
      try {
        auto decoded = kept ? keptAnswer(answer) : decodeRecord<RestaurantListModel>(answer);
        // Asking for the size reads no restaurant, so an expected error can only come from the
        // decode above, even for the kept document.
        EXPECT_EQ(decoded.restaurants.size(), 3000u);
      } catch (const DecodingError& thrown) {
        error = thrown.what();
      }
      // The text stays empty when nothing was thrown, which is how the table marks answers that
      // decode.
      EXPECT_EQ(error, c.error) << (kept ? "from the kept document" : "from a tree");
    }
  }
}

TEST(LazyRecordList, ReadersOnTwoThreadsShareOneRecordEach) {
  const auto answer = keptAnswer(answerJson(300));
  // Sized beforehand, since readAll takes its number of reads from the vector. Each thread writes
  // to its own vector; only the answer is shared.
  std::vector<const RestaurantDetailModel*> first(300), second(300);
  auto readAll = [&answer](std::vector<const RestaurantDetailModel*>& seen) {
    for (std::size_t i = 0; i < seen.size(); ++i) seen[i] = &answer.restaurants[i];
  };
  // std::thread copies its arguments, so std::ref is needed for the results to land in first.
  std::thread other(readAll, std::ref(first));
  readAll(second);
  other.join();
  // Compares addresses, not contents: both threads must have been given the very same record for
  // each index.
  EXPECT_EQ(first, second);
  EXPECT_EQ(answer.restaurants.decodedCount(), 300u);
  EXPECT_EQ(answer.restaurants[299].restaurantName, "Restaurant 300");
}

}  // namespace lazy_record_list_tests
}  // namespace yumbora
