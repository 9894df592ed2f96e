/*
 * Accepts raw tip values from 0 to 4 only: 3 gives Amount5, 5 gives nothing.
 */
#include "cart/BasketEngineRecords.h"

#include "models/FieldTable.h"

namespace yumbora {

std::optional<TipAmount> tipAmountFromRawValue(std::int64_t raw) {
  if (raw < 0 || raw > 4) return std::nullopt;
  return static_cast<TipAmount>(raw);
}

YUMBORA_DEFINE_RECORD(GenericModel, fields::integer("code", &GenericModel::code, 1))

}  // namespace yumbora
