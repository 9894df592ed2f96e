#pragma once

// The answers of the table requests: the booking times of a day, a table's restaurant, a dine-in request.

#include <cstdint>
#include <string>

#include "models/Record.h"

namespace yumbora {

// The booking times of a day: `booking` holds them all, joined by ",".
struct TableReservationModel {
  std::int64_t id = 0;
  std::string booking;
};

// The restaurant a table's code names.
struct DineInTableModel {
  std::int64_t restaurantId = 0;
  std::string restaurantCode;
  std::string restaurantName;
};

// A dine-in request the service took.
struct DineInRequestModel {
  std::int64_t id = 0;
  std::string restaurantName;
  std::string tableNumber;
  std::int64_t guestCount = 0;
  std::string status;
};

YUMBORA_DECLARE_RECORD(TableReservationModel);
YUMBORA_DECLARE_RECORD(DineInTableModel);
YUMBORA_DECLARE_RECORD(DineInRequestModel);

}  // namespace yumbora
