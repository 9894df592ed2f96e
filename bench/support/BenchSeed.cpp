#include "bench/support/BenchSeed.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/foundation/Json.h"
#include "service/Service.h"

namespace yumbora::bench {

namespace fs = std::filesystem;
using platform::foundation::Json;

namespace {

constexpr std::int64_t kShowcaseRestaurant = 9001;

Json readSeed(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

// The temporary stream closes at the end of the statement, so the file is complete on return.
void writeJson(const fs::path& file, const Json& value) { std::ofstream(file) << value.dump(); }

// Each copy's dishes with ids of their own in the same categories.
void multiplyShowcaseMenu(Json& seed, int copies) {
  // Collected apart, since appending to the menu while looping over it would invalidate the loop.
  auto dishes = Json::array();
  for (const auto& dish : seed["menu"]) {
    dishes.push_back(dish);
    if (dish["restaurant_id"] != kShowcaseRestaurant) continue;
    // The original counts as the first copy: 3 copies add two dishes.
    for (int copy = 1; copy < copies; ++copy) {
      auto again = dish;
      // Dish 42 gets 1000042, then 2000042; ids stay unique as long as the source's are below
      // 1000000.
      again["id"] = dish["id"].get<std::int64_t>() + copy * 1000000;
      again["menu_id"] = again["id"];
      dishes.push_back(again);
    }
  }
  seed["menu"] = dishes;
}

// Turns taken in a conversation: the diner, then the restaurant, a minute apart, every tenth a longer text.
void lengthenChat(Json& chat, int count) {
  auto& messages = chat["order_help"];
  for (int i = 0; i < count; ++i) {
    const bool fromRestaurant = i % 2 == 1;
    std::string text = fromRestaurant ? "We are on it, message " : "Any news on my order? Message ";
    text += std::to_string(i + 1);
    // A multiple of ten is even, so the long text is always the diner's.
    if (i % 10 == 0) text += ". The rice was cold and the naan was missing, could you send a fresh one please?";
    // The first message is at 00:30 on the 17th; i = 1410 gives 1440 minutes, which is 00:00 on
    // the 18th.
    const int minutes = 30 + i;
    char created[40];
    std::snprintf(created, sizeof created, "2026-12-%02dT%02d:%02d:00.000000Z", 17 + minutes / 1440,
                  (minutes / 60) % 24, minutes % 60);
    messages.push_back({{"customer_id", 1},
                        {"restaurant_id", kChatRestaurant},
                        {"order_id", kChatOrder},
                        {"admin", fromRestaurant ? 1 : 0},
                        {"is_attach", 0},
                        {"read", 1},
                        {"message", text},
                        {"created", created}});
  }
}

void addNotifications(Json& notifications, int count) {
  const Json pattern = notifications.front();
  std::int64_t id = 0;
  for (const auto& n : notifications) id = std::max(id, n["id"].get<std::int64_t>());
  for (int i = 0; i < count; ++i) {
    // The list grows by one each round, so the index is simply i: once past the originals it reads
    // earlier copies, which repeats the same cycle. Needs at least one notification to start from.
    Json more = notifications[std::size_t(i) % notifications.size()];
    more["id"] = ++id;
    char created[40];
    // Days stop at 28 so that every month has them: i = 30 gives 2025-02-03 at 12:30.
    std::snprintf(created, sizeof created, "2025-%02d-%02dT12:%02d:00.000+0000", 1 + (i / 28) % 11, 1 + i % 28, i % 60);
    more["created"] = created;
    notifications.push_back(more);
  }
}

void addPastOrders(Json& orders, int count) {
  std::int64_t id = 0, line = 0;
  for (const auto& o : orders) {
    id = std::max(id, o["id"].get<std::int64_t>());
    for (const auto& l : o["cart_view"]) line = std::max(line, l["id"].get<std::int64_t>());
  }
  // Held as copies, because appending to the orders may move their elements. At least one
  // delivered order is needed, as its count is the divisor below.
  std::vector<Json> delivered;
  for (const auto& o : orders)
    if (o["status"] == "Delivered") delivered.push_back(o);
  for (int i = 0; i < count; ++i) {
    Json more = delivered[std::size_t(i) % delivered.size()];
    more["id"] = ++id;
    more["order_number"] = "YB4" + std::to_string(10000 + i);
    char day[16];
    std::snprintf(day, sizeof day, "2025-%02d-%02d", 1 + (i / 28) % 12, 1 + i % 28);
    more["created"] = std::string(day) + " 19:00:00";
    more["modified"] = std::string(day) + " 19:45:00";
    more["delivery_date"] = day;
    // Cart lines are numbered on across all orders, so a clone shares no line id with its
    // original.
    for (auto& l : more["cart_view"]) l["id"] = ++line;
    orders.push_back(more);
  }
}

}  // namespace

fs::path writeSeed(const fs::path& folder, const SeedSizes& sizes) {
  // Whatever the folder held before is lost.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path source = standin::Service::defaultSeedDir();
  for (const auto& entry : fs::directory_iterator(source))
    fs::copy(entry.path(), folder / entry.path().filename(), fs::copy_options::recursive);
  // The source tree's file, changed by `edit`.
  auto rewrite = [&](const char* file, const std::function<void(Json&)>& edit) {
    // Read from the source, not the copy: a second rewrite of the same file would discard the
    // first.
    Json seed = readSeed(source / file);
    edit(seed);
    writeJson(folder / file, seed);
  };
  if (sizes.menuCopies > 1)
    rewrite("showcase_menus.json", [&](Json& menus) { multiplyShowcaseMenu(menus, sizes.menuCopies); });
  if (sizes.chatMessages > 0) rewrite("chat.json", [&](Json& chat) { lengthenChat(chat, sizes.chatMessages); });
  if (sizes.notifications > 0)
    rewrite("system_notification.json", [&](Json& all) { addNotifications(all, sizes.notifications); });
  if (sizes.pastOrders > 0)
    rewrite("account_orders.json", [&](Json& orders) { addPastOrders(orders, sizes.pastOrders); });
  return folder;
}

// Call it before the app starts on this folder; the service has stopped again on return.
void seedProgramData(const fs::path& dataFolder, const fs::path& seed) {
  standin::ServiceOptions options;
  options.dataDir = dataFolder / "service";
  options.seedDir = seed;
  standin::Service service(std::move(options));
  service.start();
  service.stop();
}

}  // namespace yumbora::bench
