/*
 * Turns the service's JSON answer into a template, checking its shape before any field is read.
 */
#include "platform/services/RemoteConfigTemplateReading.h"

namespace platform::services::detail {

std::optional<RemoteConfigTemplate> readRemoteConfigTemplate(const foundation::Json& json) {
  if (!json.is_object() || !json.contains("version") || !json["version"].is_number_integer()) return std::nullopt;
  if (!json.contains("values") || !json["values"].is_object()) return std::nullopt;
  RemoteConfigTemplate read;
  read.version = json["version"].get<std::int64_t>();
  // Texts are taken directly because dump() would put quotes around them; a number 5 becomes the
  // text 5.
  for (const auto& [key, value] : json["values"].items())
    read.values[key] = value.is_string() ? value.get<std::string>() : value.dump();
  return read;
}

}  // namespace platform::services::detail
