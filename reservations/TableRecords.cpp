/*
 * Lists, for the three table answers, which named field fills which struct member and whether it
 * is read as a number or as text.
 */
#include "reservations/TableRecords.h"

#include "models/FieldTable.h"

namespace yumbora {

using namespace fields;

// The quoted name is independent of the member's name: "restaurant_id" fills `restaurantId`.
// Within a record the closing numbers count up from 1 and do not repeat.
YUMBORA_DEFINE_RECORD(TableReservationModel, integer("id", &TableReservationModel::id, 1),
                      text("booking", &TableReservationModel::booking, 2))

YUMBORA_DEFINE_RECORD(DineInTableModel, integer("restaurant_id", &DineInTableModel::restaurantId, 1),
                      text("restaurant_code", &DineInTableModel::restaurantCode, 2),
                      text("restaurant_name", &DineInTableModel::restaurantName, 3))

YUMBORA_DEFINE_RECORD(DineInRequestModel, integer("id", &DineInRequestModel::id, 1),
                      text("restaurant_name", &DineInRequestModel::restaurantName, 2),
                      text("table_number", &DineInRequestModel::tableNumber, 3),
                      integer("guest_count", &DineInRequestModel::guestCount, 4),
                      text("status", &DineInRequestModel::status, 5))

}  // namespace yumbora
