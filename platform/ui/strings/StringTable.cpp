/*
 * Loads a language's texts from JSON, holds the table the whole app looks texts up in, and fills
 * arguments into them. Install replaces the shared table as a whole, and the free functions fetch
 * the current one for each lookup. Lookups run on an immutable table outside the lock, which
 * guards only the shared pointer.
 */
#include "platform/ui/strings/StringTable.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/foundation/Log.h"

namespace platform::ui {

namespace {
std::mutex sharedMutex;
// A function-local static, so the table exists on first use, whatever the initialization order of
// other files; callers hold sharedMutex.
std::shared_ptr<const StringTable>& sharedTable() {
  static std::shared_ptr<const StringTable> table = std::make_shared<StringTable>();
  return table;
}
}  // namespace

StringTable StringTable::load(const std::string& folder, const std::string& language) {
  std::string path = folder + "/strings/" + language + ".json";
  std::ifstream in(path);
  // With exceptions turned off, bad JSON comes back as a discarded value, which is tested below.
  auto parsed = nlohmann::json::parse(in, nullptr, false);
  if (!in || parsed.is_discarded() || !parsed.is_object()) {
    platform::foundation::logLine("No string table at " + path);
    return {};
  }
  std::map<std::string, std::string> entries;
  // Entries that are not strings are skipped, so their keys show as themselves.
  for (auto it = parsed.begin(); it != parsed.end(); ++it)
    if (it.value().is_string()) entries[it.key()] = it.value().get<std::string>();
  return StringTable(std::move(entries));
}

std::shared_ptr<const StringTable> StringTable::shared() {
  std::lock_guard lock(sharedMutex);
  // The returned pointer keeps its table alive for the caller even if another is installed
  // meanwhile.
  return sharedTable();
}

void StringTable::install(StringTable table) {
  std::lock_guard lock(sharedMutex);
  sharedTable() = std::make_shared<const StringTable>(std::move(table));
}

std::string StringTable::localized(const std::string& key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? key : it->second;
}

// Scans the text once, so a "%@" inside an argument is not expanded again. With the single
// argument "2", "%@ of %@" becomes "2 of ": a placeholder without an argument vanishes, and
// surplus arguments are ignored. Any other "%", including one at the end, is copied as it stands.
std::string StringTable::localized(const std::string& key, const std::vector<std::string>& arguments) const {
  std::string text = localized(key), out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '@') {
      if (next < arguments.size()) out += arguments[next++];
      ++i;
    } else if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
      out += '%';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string localized(const std::string& key) { return StringTable::shared()->localized(key); }
std::string localized(const std::string& key, const std::vector<std::string>& arguments) {
  return StringTable::shared()->localized(key, arguments);
}

}  // namespace platform::ui
