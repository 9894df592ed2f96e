/*
 * Ties the members of ReviewModel to their keys and defines when two minimum-order rows are equal.
 */
#include "models/ReviewRecords.h"

#include "models/FieldTable.h"

namespace yumbora {

using namespace fields;

YUMBORA_DEFINE_RECORD(ReviewModel, integer("id", &ReviewModel::id, 1), text("message", &ReviewModel::message, 2),
                      integer("rating", &ReviewModel::rating, 3), text("responce", &ReviewModel::responce, 4),
                      text("created", &ReviewModel::created, 5), text("first_name", &ReviewModel::firstName, 6),
                      record("user", &ReviewModel::userData, Nested::Pass, 7))

bool OrderPriceModel::operator==(const OrderPriceModel& other) const {
  // Ids are random by default, so separately made rows differ even with the same title; a copy
  // equals its source.
  return id == other.id && textEquals(title, other.title);
}

}  // namespace yumbora
