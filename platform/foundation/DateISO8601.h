#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"

namespace platform::foundation {

// "2024-03-02T10:00:00Z", or with the zone's offset ("+01:00") for any other
// zone; whole seconds.
std::string iso8601Text(Date date, std::string_view timeZoneIdentifier = "UTC");

// Reads "yyyy-MM-ddTHH:mm:ss", optionally with a fraction of a second (any
// number of digits), then a zone: "Z", "+HH:MM", "+HHMM" or "+HH" (or "-").
// The zone is required; anything else, or a field out of range, gives nothing.
std::optional<Date> parseISO8601(std::string_view text);

}  // namespace platform::foundation
