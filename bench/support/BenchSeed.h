#pragma once

// Seed folders for the benchmarks: the source tree's seed with more of what a long-time diner has (the showcase
// menu several times over, a long order-help chat, many notifications, many past orders), and a data folder
// whose stand-in was seeded from one, for the real program to start on.

#include <filesystem>

namespace yumbora::bench {

struct SeedSizes {
  int menuCopies = 1;     // the showcase restaurant's 120 dishes this many times over
  int chatMessages = 0;   // more messages in the chat with Spice Route about order 5046
  int notifications = 0;  // more notifications of the demo diner
  int pastOrders = 0;     // more delivered orders of the demo diner
};

// The order whose chat with its restaurant the extra messages join.
inline constexpr std::int64_t kChatOrder = 5046;
inline constexpr std::int64_t kChatRestaurant = 13;

// Writes the seed into `folder` (made afresh) and returns it.
std::filesystem::path writeSeed(const std::filesystem::path& folder, const SeedSizes& sizes);

// Seeds the stand-in kept under `dataFolder` (the program's --data-dir) from `seed`, as a first start would
// from the source tree's seed.
void seedProgramData(const std::filesystem::path& dataFolder, const std::filesystem::path& seed);

}  // namespace yumbora::bench
