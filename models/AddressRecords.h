#pragma once

// Delivery addresses and postcode lookups (reference records, held by
// std::shared_ptr).

#include <cstdint>
#include <string>

#include "models/Record.h"

namespace yumbora {

// A delivery address; stored under "selected_address" and "current_address".
// The position is held as text.
struct AddressModel {
  std::int64_t id = 0;
  std::string title;
  std::string address;
  std::string flatNo;
  std::string zipcode;
  std::string latitude;
  std::string longitude;
  double deliveryCharge = 0.0;
  // "delivery_available" when the restaurant asked about delivers here.
  std::string deliveryStatus;
};

// A postcode lookup result; the position is held as numbers.
struct PostCodeModel {
  std::int64_t id = 0;
  std::string street;
  std::string postTown;
  std::string postCode;
  double latitude = 0.0;
  double longitude = 0.0;
};

YUMBORA_DECLARE_RECORD(AddressModel);
YUMBORA_DECLARE_RECORD(PostCodeModel);

}  // namespace yumbora
