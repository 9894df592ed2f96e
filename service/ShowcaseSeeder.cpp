/*
 * Copies an optional JSON file of menu records into the store, checking each kind, list and id on
 * the way. Records are stored as they are read, so a fault found late leaves earlier ones written,
 * and undoing them is up to the caller's transaction.
 */
#include "service/ShowcaseSeeder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "service/RecordKinds.h"

namespace standin {

namespace {

constexpr const char* kShowcaseFile = "showcase_menus.json";

const RecordKind* showcaseKind(const std::string& name) {
  const auto& kinds = recordKinds();
  auto found = std::find_if(kinds.begin(), kinds.end(), [&](const RecordKind& kind) { return kind.name == name; });
  return found == kinds.end() ? nullptr : &*found;
}

}  // namespace

void seedShowcaseMenus(Store& store, const std::filesystem::path& seedFolder) {
  std::ifstream file(seedFolder / kShowcaseFile);
  if (!file) return;
  std::stringstream text;
  text << file.rdbuf();
  // Parsing without exceptions gives a discarded value on bad JSON, so that error too names the
  // file.
  auto json = Json::parse(text.str(), nullptr, false);
  auto fault = [](const std::string& what) { return std::runtime_error(std::string(kShowcaseFile) + ": " + what); };
  if (json.is_discarded() || !json.is_object()) throw fault("not a JSON object");
  for (const auto& [name, rows] : json.items()) {
    const auto* kind = showcaseKind(name);
    if (!kind) throw fault("unknown record kind " + name);
    if (!rows.is_array()) throw fault(name + " is not a list");
    for (const auto& row : rows) {
      if (!row.is_object() || !row.contains("id") || !row["id"].is_number_integer())
        throw fault("a " + name + " record without an integer id");
      // A kind without a parent key, or a row whose parent is missing or not an integer, is stored
      // with no parent.
      std::optional<std::int64_t> parent;
      if (!kind->parentKey.empty() && row.contains(kind->parentKey) && row[kind->parentKey].is_number_integer())
        parent = row[kind->parentKey].get<std::int64_t>();
      store.putRecord(name, row["id"].get<std::int64_t>(), parent, row);
    }
  }
}

}  // namespace standin
