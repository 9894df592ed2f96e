#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/JsonView.h"

namespace platform::foundation {

// JSON text parsed by the fast parser (simdjson), for the large service answers; its values are read
// through JsonView. Nesting deeper than parseJson allows is refused. The document keeps what it parsed
// (the text may go) and is reused by parsing again, which ends the views into the earlier text.
class JsonDocument {
public:
  // Bytes the fast parser may read past the end of a text it reads in place.
  static constexpr std::size_t kPadding = 64;

  JsonDocument();
  ~JsonDocument();
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;

  // Parses `text`. When `capacity` (the bytes readable from text.data()) leaves kPadding bytes after the
  // text, the text is read where it is; otherwise it is copied first. False on any fault (see error()).
  bool parse(std::string_view text, std::size_t capacity = 0);
  // The top-level value of the last successful parse.
  JsonView root() const;
  // Why the last parse failed.
  const std::string& error() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Whether `text` is UTF-8, checked with the fast parser's vector instructions.
bool isValidUTF8Quickly(std::string_view text);

}  // namespace platform::foundation
