#pragma once

// Table bookings and favourite restaurants.

#include <cstdint>
#include <string>

#include "models/Record.h"
#include "models/RestaurantRecords.h"
#include "platform/foundation/Uuid.h"

namespace yumbora {

struct ReservationModel {
  std::int64_t id = 0;
  std::int64_t customerId = 0;
  std::string restaurantId;
  std::string bookingId;
  std::string customerName;
  std::int64_t guestCount = 0;
  std::string bookingEmail;
  std::string bookingPhone;
  std::string bookingInstruction;
  std::string bookingDate;
  std::string bookingTime;
  std::string status;
  std::string type;
  std::string cancelReason;
  std::string created;
  std::string updated;
  bool isPrevious = false;  // local
  std::string restaurantName;
  RestaurantDetailModel restaurant;
};

// A favourite restaurant. Its id is made afresh with every record and is
// never coded.
struct FavoriteRestaurantModel {
  platform::foundation::Uuid id = platform::foundation::Uuid::random();
  RestaurantDetailModel restaurant;
  std::int64_t orderCount = 0;
};

YUMBORA_DECLARE_RECORD(ReservationModel);
YUMBORA_DECLARE_RECORD(FavoriteRestaurantModel);

}  // namespace yumbora
