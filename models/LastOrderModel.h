#pragma once

#include <cstdint>
#include <vector>

#include "models/LargeAnswers.h"
#include "models/OrderRecords.h"
#include "models/Record.h"

namespace yumbora {

// The last-order answer: the diner's latest completed orders, newest first.
struct LastOrderModel {
  std::int64_t id = 0;
  std::vector<OrderModel> data;
};

YUMBORA_DECLARE_RECORD(LastOrderModel);

template <>
struct IsLargeAnswer<LastOrderModel> : std::true_type {};

}  // namespace yumbora
