#pragma once

#include <cstdint>
#include <string>

#include "models/Record.h"

namespace yumbora::testing {

// A small record for the transport's tests: "id" (a whole number) is
// required, "name" (text) is optional.
struct TestItem {
  std::int64_t id = 0;
  std::string name;
  bool operator==(const TestItem&) const = default;
};

}  // namespace yumbora::testing

namespace yumbora {

template <>
struct RecordCodec<testing::TestItem> {
  static testing::TestItem decode(const Json& value) {
    if (!value.is_object()) throw DecodingError("", "expected an object, found " + describeJsonKind(value));
    auto id = value.find("id");
    if (id == value.end() || !id->is_number_integer()) throw DecodingError("id", "expected a whole number");
    testing::TestItem item;
    item.id = id->get<std::int64_t>();
    if (auto name = value.find("name"); name != value.end() && name->is_string()) item.name = name->get<std::string>();
    return item;
  }
  static Json encode(const testing::TestItem& item) { return Json{{"id", item.id}, {"name", item.name}}; }
};

}  // namespace yumbora
