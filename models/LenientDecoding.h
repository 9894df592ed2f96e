#pragma once

// The lenient field decoders every record reads its plain fields with. Each
// tries the JSON forms a field may arrive in, in a fixed order, and never
// fails: an absent key, null or a value of no usable kind gives no value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Json.h"
#include "platform/foundation/JsonView.h"

namespace yumbora {

using Json = platform::foundation::Json;
using JsonView = platform::foundation::JsonView;

// Integral number; text (strict base-10); other number (truncated); true/false.
std::optional<std::int64_t> decodeFlexibleInt(const Json& object, std::string_view key);
// true/false; text; integral number; other number (shortest exact text).
std::optional<std::string> decodeFlexibleString(const Json& object, std::string_view key);
// Number; text (floating-point syntax); true/false.
std::optional<double> decodeFlexibleDouble(const Json& object, std::string_view key);
// Number; text (read directly as a 32-bit value). true/false give no value.
std::optional<float> decodeFlexibleFloat(const Json& object, std::string_view key);

// The same decoders over one member value, of a Json tree or of a document of
// the fast parser; an absent view (or nullptr) stands for an absent key.
std::optional<std::int64_t> flexibleInt(JsonView value);
std::optional<std::string> flexibleString(JsonView value);
std::optional<double> flexibleDouble(JsonView value);
std::optional<float> flexibleFloat(JsonView value);
// flexibleString written into `out` (its storage reused); false, with `out`
// left as it was, when it gives no value.
bool assignFlexibleString(JsonView value, std::string& out);
inline std::optional<std::int64_t> flexibleInt(const Json* value) { return flexibleInt(JsonView(value)); }
inline std::optional<std::string> flexibleString(const Json* value) { return flexibleString(JsonView(value)); }
inline std::optional<double> flexibleDouble(const Json* value) { return flexibleDouble(JsonView(value)); }
inline std::optional<float> flexibleFloat(const Json* value) { return flexibleFloat(JsonView(value)); }

// The member `key` of `object`, or nullptr (an absent view) when the key is
// absent or `object` is not an object. Keys match exactly, case included.
const Json* findMember(const Json& object, std::string_view key);
JsonView findMember(JsonView object, std::string_view key);

// A number's value as a 64-bit integer when it is a whole number in range.
std::optional<std::int64_t> integralValue(JsonView value);

// Describes a value's kind in words: "null", "a number", "an object", ...
std::string describeJsonKind(JsonView value);

}  // namespace yumbora
