/*
 * Ties JSON keys to the members of table bookings and favourite restaurants, which gives both
 * types their codecs. The two differ in how they treat a malformed nested restaurant: a booking
 * survives it, a favourite does not.
 */
#include "models/ReservationRecords.h"

#include "models/FieldTable.h"

namespace yumbora {

using namespace fields;

// Nested::Drop lets a booking keep its own fields when "restaurant" is malformed;
// "restaurant_name" is a separate text and does not depend on it. The favourite below uses
// Nested::Pass, so there the fault fails the record, and with it a list being decoded. Neither
// isPrevious nor the favourite's id has a row: the first stays false after decoding and the second
// keeps the random value it was made with.
YUMBORA_DEFINE_RECORD(ReservationModel, integer("id", &ReservationModel::id, 1),
                      text("status", &ReservationModel::status, 2), text("type", &ReservationModel::type, 3),
                      text("created", &ReservationModel::created, 4), text("updated", &ReservationModel::updated, 5),
                      record("restaurant", &ReservationModel::restaurant, Nested::Drop, 6),
                      text("restaurant_name", &ReservationModel::restaurantName, 7),
                      integer("customer_id", &ReservationModel::customerId, 8),
                      text("restaurant_id", &ReservationModel::restaurantId, 9),
                      text("booking_id", &ReservationModel::bookingId, 10),
                      text("customer_name", &ReservationModel::customerName, 11),
                      integer("guest_count", &ReservationModel::guestCount, 12),
                      text("booking_email", &ReservationModel::bookingEmail, 13),
                      text("booking_phone", &ReservationModel::bookingPhone, 14),
                      text("booking_instruction", &ReservationModel::bookingInstruction, 15),
                      text("booking_date", &ReservationModel::bookingDate, 16),
                      text("booking_time", &ReservationModel::bookingTime, 17),
                      text("cancel_reason", &ReservationModel::cancelReason, 18))

YUMBORA_DEFINE_RECORD(FavoriteRestaurantModel,
                      record("restaurant", &FavoriteRestaurantModel::restaurant, Nested::Pass, 1),
                      integer("order_count", &FavoriteRestaurantModel::orderCount, 2))

}  // namespace yumbora
