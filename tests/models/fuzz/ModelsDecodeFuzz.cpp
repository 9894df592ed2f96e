// Decodes every record type, and lists of them, from arbitrary JSON. A
// record that decodes must encode (a decoded record never holds a number
// JSON cannot carry), and decoding what was written must write the same
// JSON again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <tuple>

#include "tests/models/AllRecordTypes.h"

namespace {

template <class T>
void decodeAs(const yumbora::Json& value) {
  T record;
  try {
    record = yumbora::decodeRecord<T>(value);
  } catch (const yumbora::DecodingError&) {
    return;
  }
  try {
    yumbora::Json written = yumbora::encodeRecord(record);
    yumbora::Json rewritten = yumbora::encodeRecord(yumbora::decodeRecord<T>(written));
    if (written != rewritten) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
}

template <class... Types>
void decodeAll(const yumbora::Json& value, std::tuple<Types...>*) {
  // Other shapes fail at once; the tests cover them.
  if (value.is_object()) (decodeAs<Types>(value), ...);
  if (value.is_array()) (decodeAs<std::vector<Types>>(value), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto value = yumbora::Json::parse(data, data + size, nullptr, false);
  if (value.is_discarded()) return 0;
  decodeAll(value, static_cast<yumbora::tests::AllRecordTypes*>(nullptr));
  return 0;
}
