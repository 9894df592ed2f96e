#pragma once

#include <optional>

#include "models/FieldTable.h"
#include "models/Record.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"

namespace yumbora {

// The one road from a parsed JSON value (an answer, its "data" member, or a
// value read from the keyed defaults) to a typed record or list of records.
// Any failure gives nothing and writes one line with its description.
template <class T>
std::optional<T> decodeModel(const Json& value) {
  if (!value.is_object() && !value.is_array()) {
    platform::foundation::logLine(platform::foundation::kJsonParseErrorDescription);
    return std::nullopt;
  }
  try {
    return decodeRecord<T>(value);
  } catch (const std::exception& error) {
    platform::foundation::logLine(error.what());
    return std::nullopt;
  }
}

// The same road from a value of the fast parser's document (or of a tree).
template <class T>
std::optional<T> decodeModel(JsonView value) {
  if (!value.isObject() && !value.isArray()) {
    platform::foundation::logLine(platform::foundation::kJsonParseErrorDescription);
    return std::nullopt;
  }
  try {
    return decodeView<T>(value);
  } catch (const std::exception& error) {
    platform::foundation::logLine(error.what());
    return std::nullopt;
  }
}

}  // namespace yumbora
