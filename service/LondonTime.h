#pragma once

#include <cstdint>

namespace standin {

// Seconds since 1970 on the clocks of the restaurants' town (Europe/London): UTC in winter, an hour ahead from
// 01:00 UTC on the last Sunday of March to 01:00 UTC on the last Sunday of October.
std::int64_t londonLocalSeconds(std::int64_t utcSeconds);

}  // namespace standin
