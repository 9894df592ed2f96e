#pragma once

// How records are asked for: decodeRecord<T> reads a record (or a list, an
// optional or a shared reference record) from a parsed JSON value, and
// encodeRecord<T> writes one back. Every record type has a RecordCodec
// specialisation, declared with YUMBORA_DECLARE_RECORD next to the type and
// defined in a .cpp from the type's field table (models/FieldTable.h).

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/foundation/Json.h"

namespace yumbora {

using Json = platform::foundation::Json;

// A value that does not have the shape a record asks for. what() names the
// path of keys to the fault and what was expected there, e.g.
// "restaurant.business: expected an object, found a text".
struct DecodingError : std::runtime_error {
  DecodingError(std::string path, std::string problem);

  const std::string& path() const { return path_; }
  const std::string& problem() const { return problem_; }
  // The same fault seen from the enclosing record, whose member is `key`.
  DecodingError under(const std::string& key) const;

private:
  std::string path_;
  std::string problem_;
};

// A record that has no JSON form, such as a non-finite number.
struct EncodingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Describes a JSON value's kind in words: "null", "a number", "an object", ...
std::string describeJsonKind(const Json& value);

template <class R>
class FieldTable;

// Specialised once per record type (YUMBORA_DECLARE_RECORD).
template <class R>
struct RecordCodec;

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class E>
struct IsShared<std::shared_ptr<E>> : std::true_type {};
}  // namespace detail

// Decodes T from `value`. T is a record type, std::shared_ptr<R> of a record
// (a new shared instance), std::vector<T> (a JSON array; one failing element
// fails the list) or std::optional<T> (null gives no value). Throws
// DecodingError.
template <class T>
T decodeRecord(const Json& value) {
  if constexpr (detail::IsVector<T>::value) {
    using Element = typename T::value_type;
    if (!value.is_array()) throw DecodingError("", "expected an array, found " + describeJsonKind(value));
    T list;
    list.reserve(value.size());
    std::size_t index = 0;
    for (const auto& element : value) {
      try {
        list.push_back(decodeRecord<Element>(element));
      } catch (const DecodingError& error) {
        throw error.under("[" + std::to_string(index) + "]");
      }
      ++index;
    }
    return list;
  } else if constexpr (detail::IsOptional<T>::value) {
    if (value.is_null()) return std::nullopt;
    return decodeRecord<typename T::value_type>(value);
  } else if constexpr (detail::IsShared<T>::value) {
    using Element = typename T::element_type;
    return std::make_shared<Element>(decodeRecord<Element>(value));
  } else {
    return RecordCodec<T>::decode(value);
  }
}

// Writes T as JSON: a record as an object with its coded keys in the
// encoder's order (fields without a value left out, never null), a list as an
// array, an empty optional or null reference as null. Throws EncodingError for
// a non-finite number.
template <class T>
Json encodeRecord(const T& record) {
  if constexpr (detail::IsVector<T>::value) {
    Json array = Json::array();
    for (const auto& element : record) array.push_back(encodeRecord(element));
    return array;
  } else if constexpr (detail::IsOptional<T>::value) {
    return record ? encodeRecord(*record) : Json();
  } else if constexpr (detail::IsShared<T>::value) {
    return record ? encodeRecord(*record) : Json();
  } else {
    return RecordCodec<T>::encode(record);
  }
}

}  // namespace yumbora

// Declares the codec of a record type; put it in namespace yumbora after the
// type. Define it in a .cpp with YUMBORA_DEFINE_RECORD (models/FieldTable.h).
#define YUMBORA_DECLARE_RECORD(Type)                   \
  template <>                                          \
  struct RecordCodec<Type> {                           \
    static Type decode(const ::yumbora::Json& value);  \
    static ::yumbora::Json encode(const Type& record); \
    static const FieldTable<Type>& table();            \
  }
