#pragma once

// What the record fuzz targets check of every type: a record that decodes must encode (a decoded record
// never holds a number JSON cannot carry), and decoding what was written must write the same JSON again.
#include <cstdlib>
#include <exception>
#include <tuple>
#include <vector>

#include "models/Record.h"

namespace yumbora::tests::decode_every_record {

template <class T>
void decodeAs(const Json& value) {
  T record;
  try {
    record = decodeRecord<T>(value);
  } catch (const DecodingError&) {
    return;
  }
  try {
    Json written = encodeRecord(record);
    Json rewritten = encodeRecord(decodeRecord<T>(written));
    if (written != rewritten) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
}

template <class... Types>
void decodeAll(const Json& value, std::tuple<Types...>*) {
  // Other shapes fail at once; the tests cover them.
  if (value.is_object()) (decodeAs<Types>(value), ...);
  if (value.is_array()) (decodeAs<std::vector<Types>>(value), ...);
}

}  // namespace yumbora::tests::decode_every_record
