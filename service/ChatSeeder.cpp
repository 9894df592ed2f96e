/*
 * Loads "chat.json" into the store: each message becomes a record under its customer, and the
 * question boards become settings. Both message sections draw on one id counter, so an id is
 * unique across the two kinds. A missing file seeds nothing.
 */
#include "service/ChatSeeder.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "service/ChatEndpoints.h"

namespace standin {

void seedChatRecords(Store& store, const std::filesystem::path& folder) {
  std::ifstream file(folder / "chat.json");
  if (!file) return;
  std::stringstream text;
  text << file.rdbuf();
  // With exceptions off, broken JSON comes back as a discarded value, which is no object, so it
  // ends in the throw below.
  auto seed = Json::parse(text.str(), nullptr, false);
  if (!seed.is_object()) throw std::runtime_error("seed file is not a JSON object: chat.json");
  std::int64_t id = 0;
  for (const auto& [section, kind] :
       {std::pair{"order_help", kOrderHelpMessageKind}, std::pair{"support", kSupportMessageKind}}) {
    if (!seed.contains(section)) continue;
    for (auto message : seed[section]) {
      message["id"] = ++id;
      if (!message.contains("attachment")) message["attachment"] = "";
      auto customer = message.at("customer_id").get<std::int64_t>();
      store.putRecord(kind, id, customer, message);
    }
  }
  for (const auto& [section, key] :
       {std::pair{"general_question", "chat_general_question"}, std::pair{"order_questions", "chat_order_question"}})
    if (seed.contains(section)) store.putSetting(key, seed[section]);
}

}  // namespace standin
