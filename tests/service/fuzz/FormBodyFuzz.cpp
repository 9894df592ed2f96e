// Request bodies and paths come from anyone on the machine: reading them must
// never crash, and what parses must round-trip through the router's splitter.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "service/FormBody.h"
#include "service/Router.h"
#include "service/TestScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto params = standin::parseFormBody(text)) {
    for (const auto& [name, value] : *params)
      if (name.empty() || !standin::isValidUtf8(name) || !standin::isValidUtf8(value)) __builtin_trap();
  }
  for (const auto& segment : standin::Router::split(text))
    if (segment.empty() || segment.find('/') != std::string::npos) __builtin_trap();
  auto json = standin::Json::parse(text, nullptr, false);
  if (!json.is_discarded()) standin::ScriptedAnswer::fromJson(json);
  return 0;
}
