#pragma once

// A table of decoding cases for one record type: the JSON given, whether the
// record fails, and what a decoded record must hold.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "models/Record.h"

namespace yumbora::tests {

template <class R>
struct DecodeCase {
  DecodeCase(const char* json, bool fails = false, std::function<void(const R&)> check = {})
      : json(json), fails(fails), check(std::move(check)) {}
  const char* json;
  bool fails;
  std::function<void(const R&)> check;
};

template <class R>
void runDecodeCases(const std::vector<DecodeCase<R>>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Json value = Json::parse(c.json);
    if (c.fails) {
      EXPECT_THROW((void)decodeRecord<R>(value), DecodingError);
      continue;
    }
    try {
      R record = decodeRecord<R>(value);
      if (c.check) c.check(record);
    } catch (const DecodingError& error) {
      ADD_FAILURE() << "unexpected decoding error: " << error.what();
    }
  }
}

}  // namespace yumbora::tests
