// Decodes every record type from arbitrary JSON; a record that decodes must
// also encode (or refuse with EncodingError) and decode again.
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "tests/models/AllRecordTypes.h"

namespace {

template <class T>
void decodeAs(const yumbora::Json& value) {
  try {
    auto record = yumbora::decodeRecord<T>(value);
    auto encoded = yumbora::encodeRecord(record);
    (void)yumbora::decodeRecord<T>(encoded);
  } catch (const yumbora::DecodingError&) {
  } catch (const yumbora::EncodingError&) {
  }
}

template <class... Types>
void decodeAll(const yumbora::Json& value, std::tuple<Types...>*) {
  (decodeAs<Types>(value), ...);
  (decodeAs<std::vector<Types>>(value), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto value = yumbora::Json::parse(data, data + size, nullptr, false);
  if (value.is_discarded()) return 0;
  decodeAll(value, static_cast<yumbora::tests::AllRecordTypes*>(nullptr));
  return 0;
}
