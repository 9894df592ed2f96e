#include "service/OrderLookups.h"

#include "service/RecordIndexes.h"

namespace standin::order_lookups {

namespace {

// The orders of one customer that pass the filter, with the values its "?" take. The members are named in the
// order the indexes hold them.
struct Condition {
  std::string sql;
  std::vector<Store::SqlValue> values;
};

Condition conditionOf(std::int64_t customer, const OrderFilter& filter) {
  namespace index = record_indexes;
  Condition condition{"kind = 'order' AND parent = ?", {customer}};
  auto add = [&](const std::string& member, Store::SqlValue value) {
    condition.sql += " AND " + member + " = ?";
    condition.values.push_back(std::move(value));
  };
  if (filter.finished) add(index::orderFinished(), std::int64_t{*filter.finished});
  if (filter.completed) add(index::orderCompleted(), std::int64_t{*filter.completed});
  if (filter.deliveredOnly) add(index::orderDelivered(), std::int64_t{1});
  if (filter.restaurant) add(index::member("$.restaurant_id"), *filter.restaurant);
  if (filter.basketKey) add(index::member("$.basket_key"), *filter.basketKey);
  // A body that does not parse has no time: it is left out, as every read of records leaves it out.
  condition.sql += " AND " + index::created() + " >= ''";
  return condition;
}

}  // namespace

std::vector<Json> newest(Store& store, std::int64_t customer, const OrderFilter& filter, std::int64_t offset,
                         std::int64_t limit) {
  auto condition = conditionOf(customer, filter);
  condition.values.push_back(limit);
  condition.values.push_back(offset);
  return store.selectRecords("SELECT body FROM records WHERE " + condition.sql + " ORDER BY " +
                                 record_indexes::created() + " DESC, id DESC LIMIT ? OFFSET ?",
                             condition.values);
}

std::int64_t count(Store& store, std::int64_t customer, const OrderFilter& filter) {
  auto condition = conditionOf(customer, filter);
  return store.selectNumber("SELECT COUNT(*) FROM records WHERE " + condition.sql, condition.values).value_or(0);
}

std::vector<Json> underWay(Store& store) {
  return store.selectRecords(
      "SELECT body FROM records WHERE kind = 'order' AND " + record_indexes::orderFinished() + " = 0 ORDER BY id", {});
}

}  // namespace standin::order_lookups
