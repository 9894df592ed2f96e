#pragma once

// The envelopes of the account view model's paged and summary answers.

#include <cstdint>
#include <string>
#include <vector>

#include "models/LargeAnswers.h"
#include "models/OrderRecords.h"
#include "models/Record.h"
#include "models/ReservationRecords.h"

namespace yumbora {

// One page of orders and the tab's total. "data" is required.
struct OrderHistoryModel {
  std::int64_t id = 0;
  std::vector<OrderModel> data;
  std::int64_t total = 0;
};

// One page of table bookings and the tab's total. "data" is required.
struct ReservationCreateModel {
  std::int64_t id = 0;
  std::vector<ReservationModel> data;
  std::int64_t total = 0;
};

// The loyalty totals of the rewards screen.
struct RewardsModel {
  std::int64_t id = 0;
  double rewardtotalpoint = 0.0;
  double reward_percentage = 0.0;
};

// Any object answer's message, for requests whose answer is read as parsed JSON (the address deletion,
// the payment intent).
struct AnswerMessageModel {
  std::string message;
};

YUMBORA_DECLARE_RECORD(OrderHistoryModel);
YUMBORA_DECLARE_RECORD(ReservationCreateModel);
YUMBORA_DECLARE_RECORD(RewardsModel);
YUMBORA_DECLARE_RECORD(AnswerMessageModel);

template <>
struct IsLargeAnswer<OrderHistoryModel> : std::true_type {};

}  // namespace yumbora
