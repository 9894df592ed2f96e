// Decodes every record type, and lists of them, from arbitrary JSON (see DecodeEveryRecord.h).
#include <cstddef>
#include <cstdint>

#include "tests/models/AllRecordTypes.h"
#include "tests/models/fuzz/DecodeEveryRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto value = yumbora::Json::parse(data, data + size, nullptr, false);
  if (value.is_discarded()) return 0;
  yumbora::tests::decode_every_record::decodeAll(value, static_cast<yumbora::tests::AllRecordTypes*>(nullptr));
  return 0;
}
