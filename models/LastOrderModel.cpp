/*
 * Binds the last-order answer's id and order list to their JSON keys.
 */
#include "models/LastOrderModel.h"

#include "models/FieldTable.h"

namespace yumbora {

using namespace fields;

YUMBORA_DEFINE_RECORD(LastOrderModel, integer("id", &LastOrderModel::id, 1),
                      list("data", &LastOrderModel::data, Nested::Required, 2))

}  // namespace yumbora
