#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "models/Record.h"
#include "platform/foundation/Date.h"

namespace yumbora {

// One selectable order time.
struct TimeListModel {
  std::int64_t id = 0;
  std::string title;
  platform::foundation::Date date;
};

// One row of the price breakdown; a discount row is taken off the total.
struct PriceModel {
  std::string name;
  double price = 0;
  bool isDiscount = false;
};

enum class TipAmount { None = 0, Amount1 = 1, Amount2 = 2, Amount5 = 3, Other = 4 };
std::optional<TipAmount> tipAmountFromRawValue(std::int64_t raw);

// An answer whose content the app does not use beyond its "code".
struct GenericModel {
  std::int64_t code = 0;
};

enum class FetchError { paymentFailed };

YUMBORA_DECLARE_RECORD(GenericModel);

}  // namespace yumbora
