// The envelopes of the paged and summary answers.
#include <gtest/gtest.h>

#include "account/ProfileViewModelsRecords.h"
#include "network/DecodeModel.h"
#include "platform/foundation/Log.h"

namespace yumbora {
namespace profile_view_models_records_test {

// JSON texts are decoded into the records for order pages, booking pages and reward totals, and
// some records are written back to text. Both page records are fed the same answers, so they must
// agree on what they accept. The list is read strictly and the numbers leniently: a bad list fails
// the answer, a bad number falls back to 0.
Json parsed(const char* text) { return Json::parse(text); }

TEST(ProfileViewModelsRecordsTest, PageEnvelopesNeedTheirListAndReadTheTotalLeniently) {
  platform::foundation::LogCapture failures;
  // A total given as text is read, 7.9 is cut to 7, and a missing or unreadable total becomes 0.
  // One row that is not an object fails the whole page, including its good rows.
  struct Case {
    const char* answer;
    bool decodes;
    std::size_t rows;
    std::int64_t total;
  } cases[] = {
      {R"({"data":[{"id":1},{"id":2}],"total":45})", true, 2, 45},
      {R"({"data":[],"total":"12"})", true, 0, 12},
      {R"({"data":[{"id":1}]})", true, 1, 0},
      {R"({"data":[],"total":"twelve"})", true, 0, 0},
      {R"({"data":[],"total":7.9})", true, 0, 7},
      {R"({"total":3})", false, 0, 0},
      {R"({"data":null,"total":3})", false, 0, 0},
      {R"({"data":{"id":1},"total":3})", false, 0, 0},
      {R"({"data":[{"id":1},"not an order"],"total":3})", false, 0, 0},
      {R"([{"id":1}])", false, 0, 0},
  };
  for (const auto& c : cases) {
    auto orders = decodeModel<OrderHistoryModel>(parsed(c.answer));
    auto bookings = decodeModel<ReservationCreateModel>(parsed(c.answer));
    EXPECT_EQ(orders.has_value(), c.decodes) << c.answer;
    EXPECT_EQ(bookings.has_value(), c.decodes) << c.answer;
    // A failed decode leaves an empty optional, which must not be dereferenced below.
    if (!orders || !bookings) continue;
    EXPECT_EQ(orders->data.size(), c.rows) << c.answer;
    EXPECT_EQ(orders->total, c.total) << c.answer;
    EXPECT_EQ(bookings->data.size(), c.rows) << c.answer;
    EXPECT_EQ(bookings->total, c.total) << c.answer;
  }
}

TEST(ProfileViewModelsRecordsTest, RewardTotalsReadNumbersFromTextAndWriteBackInOrder) {
  // True is read as 1, and text that is no number as 0.
  struct Case {
    const char* answer;
    double points;
    double percentage;
  } cases[] = {
      {R"({"id":1,"reward_totalpoint":"150.5","reward_percentage":10})", 150.5, 10},
      {R"({"id":1})", 0, 0},
      {R"({"reward_totalpoint":true,"reward_percentage":"x"})", 1, 0},
  };
  for (const auto& c : cases) {
    auto rewards = decodeModel<RewardsModel>(parsed(c.answer));
    ASSERT_TRUE(rewards) << c.answer;
    EXPECT_EQ(rewards->rewardtotalpoint, c.points) << c.answer;
    EXPECT_EQ(rewards->reward_percentage, c.percentage) << c.answer;
  }
  RewardsModel rewards{3, 500, 12.5};
  // The points are a double, so 500 is written as 500.0.
  EXPECT_EQ(encodeRecord(rewards).dump(), R"({"id":3,"reward_totalpoint":500.0,"reward_percentage":12.5})");
  OrderHistoryModel page;
  page.total = 2;
  EXPECT_EQ(encodeRecord(page).dump(), R"({"id":0,"data":[],"total":2})");
}

}  // namespace profile_view_models_records_test
}  // namespace yumbora
