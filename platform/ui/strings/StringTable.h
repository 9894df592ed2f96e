#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

// The app's localisable texts: `<folder>/strings/<language>.json`, an object of key to text. A key without an
// entry is shown as it stands. "%@" in a text takes the next argument, "%%" is a percent sign.
class StringTable {
public:
  StringTable() = default;
  explicit StringTable(std::map<std::string, std::string> entries) : entries_(std::move(entries)) {}
  // A missing or malformed file gives an empty table (and a log line), so every key shows as itself.
  static StringTable load(const std::string& folder, const std::string& language = "en");

  // The table texts are looked up in; starts empty.
  static std::shared_ptr<const StringTable> shared();
  static void install(StringTable table);

  std::string localized(const std::string& key) const;
  std::string localized(const std::string& key, const std::vector<std::string>& arguments) const;
  bool contains(const std::string& key) const { return entries_.count(key) > 0; }

private:
  std::map<std::string, std::string> entries_;
};

// Shorthands over the shared table.
std::string localized(const std::string& key);
std::string localized(const std::string& key, const std::vector<std::string>& arguments);

}  // namespace platform::ui
