// Any text either fails to parse with the readable description, or parses to a
// value that every writer can write and that reads back equal.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/JsonText.h"

using namespace platform::foundation;

namespace {
void require(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = parseJson(text);
  auto containerOnly = parseJson(text, {.allowFragments = false});
  if (!parsed) {
    require(parsed.error == kJsonParseErrorDescription);
    require(!containerOnly);
    return 0;
  }
  require(bool(containerOnly) == (parsed.value->is_object() || parsed.value->is_array()));
  for (JsonWriteOptions options : {JsonWriteOptions{}, JsonWriteOptions{.pretty = true, .sortedKeys = true}}) {
    auto written = writeJson(*parsed.value, options);
    require(bool(written));
    auto reread = parseJson(*written.text);
    require(bool(reread));
    require(options.sortedKeys ? sortedKeys(*reread.value) == sortedKeys(*parsed.value)
                               : *reread.value == *parsed.value);
  }
  return 0;
}
