#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/Answer.h"
#include "service/Store.h"

namespace standin::order_lookups {

// Which of a diner's orders a read takes. Each combination the service reads by has an index of its own
// (RecordIndexes), so the rows come in the index's order and are counted in it, whatever the diner's history.
struct OrderFilter {
  std::optional<bool> finished;   // over (delivered, collected, cancelled, rejected, failed) or still under way
  std::optional<bool> completed;  // placing went through, or it still waits for its payment or was given up
  bool deliveredOnly = false;
  std::optional<std::int64_t> restaurant;
  std::optional<std::string> basketKey;  // what the order was placed from
};

// The diner's orders that pass `filter`, newest first (of two placed at once, the higher id first), from the
// `offset`th on, at most `limit` of them.
std::vector<Json> newest(Store& store, std::int64_t customer, const OrderFilter& filter, std::int64_t offset,
                         std::int64_t limit);
// How many of the diner's orders pass `filter`.
std::int64_t count(Store& store, std::int64_t customer, const OrderFilter& filter);
// Every diner's orders still under way, by id: the ones a kitchen has yet to move on.
std::vector<Json> underWay(Store& store);

}  // namespace standin::order_lookups
