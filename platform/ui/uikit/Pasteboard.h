#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::ui::uikit {

// The general pasteboard: the texts last copied, the first of them as `string`.
class Pasteboard {
public:
  static Pasteboard& general() {
    static Pasteboard board;
    return board;
  }
  std::optional<std::string> string() const {
    if (strings_.empty()) return std::nullopt;
    return strings_.front();
  }
  void setString(std::optional<std::string> text) {
    strings_.clear();
    if (text) strings_.push_back(std::move(*text));
  }
  const std::vector<std::string>& strings() const { return strings_; }
  void setStrings(std::vector<std::string> texts) { strings_ = std::move(texts); }
  bool hasStrings() const { return !strings_.empty(); }

private:
  std::vector<std::string> strings_;
};

}  // namespace platform::ui::uikit
