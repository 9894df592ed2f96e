// The configuration service's template answer as the client reads it: the body read as JSON as the
// transport reads it, the template taken from it, and every value read as a text, a number and a flag.
// A template that is read keeps every key of the answer's values, and a text value as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/net/JsonBody.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/RemoteConfigTemplateReading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto json = platform::net::jsonBody(platform::net::Bytes(data, data + size));
  const auto read = platform::services::detail::readRemoteConfigTemplate(json);
  if (!read) return 0;
  const auto& values = json["values"];
  if (read->values.size() != values.size()) std::abort();
  for (const auto& [key, value] : values.items()) {
    const auto kept = read->values.find(key);
    if (kept == read->values.end() || (value.is_string() && kept->second != value.get<std::string>())) std::abort();
  }
  for (const auto& [key, text] : read->values) {
    platform::services::RemoteConfigValue value(text, platform::services::RemoteConfigSource::remote);
    (void)value.numberValue();
    (void)value.boolValue();
  }
  return 0;
}
