#pragma once

// Restaurant reviews and the option rows of the sort-and-filter sheet.

#include <cstdint>
#include <string>

#include "models/AccountRecords.h"
#include "models/Record.h"
#include "platform/foundation/Uuid.h"

namespace yumbora {

struct ReviewModel {
  std::int64_t id = 0;
  std::string message;
  std::int64_t rating = 0;
  UserModel userData;
  std::string responce;
  std::string created;
  std::string firstName;
};

// A minimum-order option row; never coded.
struct OrderPriceModel {
  platform::foundation::Uuid id = platform::foundation::Uuid::random();
  std::string title;

  bool operator==(const OrderPriceModel& other) const;
};

// A rating option row; never coded.
struct RatingModel {
  platform::foundation::Uuid id = platform::foundation::Uuid::random();
  double rating = 0.0;

  bool operator==(const RatingModel& other) const { return id == other.id && rating == other.rating; }
};

YUMBORA_DECLARE_RECORD(ReviewModel);

}  // namespace yumbora
