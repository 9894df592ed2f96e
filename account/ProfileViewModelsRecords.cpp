/*
 * Ties the members of four answer structs to the field names the service uses, giving each field a
 * number as well. The two paged envelopes mark their rows as required.
 */
#include "account/ProfileViewModelsRecords.h"

#include "models/FieldTable.h"

namespace yumbora {

using namespace fields;

// The quoted names belong to the service and may differ from the members, as reward_totalpoint
// does from rewardtotalpoint.
YUMBORA_DEFINE_RECORD(OrderHistoryModel, integer("id", &OrderHistoryModel::id, 1),
                      list("data", &OrderHistoryModel::data, Nested::Required, 2),
                      integer("total", &OrderHistoryModel::total, 3))

YUMBORA_DEFINE_RECORD(ReservationCreateModel, integer("id", &ReservationCreateModel::id, 1),
                      list("data", &ReservationCreateModel::data, Nested::Required, 2),
                      integer("total", &ReservationCreateModel::total, 3))

YUMBORA_DEFINE_RECORD(RewardsModel, integer("id", &RewardsModel::id, 1),
                      float64("reward_totalpoint", &RewardsModel::rewardtotalpoint, 2),
                      float64("reward_percentage", &RewardsModel::reward_percentage, 3))

YUMBORA_DEFINE_RECORD(AnswerMessageModel, text("message", &AnswerMessageModel::message, 1))

}  // namespace yumbora
