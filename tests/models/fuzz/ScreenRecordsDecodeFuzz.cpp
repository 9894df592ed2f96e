// Decodes the records the screens' own areas declare (the paged order and booking answers, the rewards
// totals, the last orders, the message and code answers) from arbitrary JSON (see DecodeEveryRecord.h).
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "account/ProfileViewModelsRecords.h"
#include "cart/BasketEngineRecords.h"
#include "models/LastOrderModel.h"
#include "tests/models/fuzz/DecodeEveryRecord.h"

namespace {
using ScreenRecordTypes =
    std::tuple<yumbora::LastOrderModel, yumbora::OrderHistoryModel, yumbora::ReservationCreateModel,
               yumbora::RewardsModel, yumbora::AnswerMessageModel, yumbora::GenericModel>;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto value = yumbora::Json::parse(data, data + size, nullptr, false);
  if (value.is_discarded()) return 0;
  yumbora::tests::decode_every_record::decodeAll(value, static_cast<ScreenRecordTypes*>(nullptr));
  return 0;
}
