/*
 * Keeps header fields in a flat vector searched by linear scan, where find() ignores letter case.
 * set() and append() look a name up before adding it, which is what keeps each name to one entry.
 */
#include "platform/net/HTTPHeaderFields.h"

#include <algorithm>

namespace platform::net {

namespace {
// Folds ASCII letters only, so the result does not depend on the locale.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // The size check comes first because std::equal reads b for the whole length of a.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

std::vector<HTTPHeaderFields::Field>::iterator HTTPHeaderFields::find(std::string_view name) {
  return std::find_if(fields_.begin(), fields_.end(),
                      [&](const Field& f) { return equalsIgnoringCase(f.first, name); });
}

std::vector<HTTPHeaderFields::Field>::const_iterator HTTPHeaderFields::find(std::string_view name) const {
  return std::find_if(fields_.begin(), fields_.end(),
                      [&](const Field& f) { return equalsIgnoringCase(f.first, name); });
}

void HTTPHeaderFields::set(std::string_view name, std::string value) {
  auto it = find(name);
  if (it != fields_.end()) {
    it->second = std::move(value);
  } else {
    fields_.emplace_back(std::string(name), std::move(value));
  }
}

void HTTPHeaderFields::append(std::string_view name, std::string_view value) {
  auto it = find(name);
  if (it == fields_.end()) {
    fields_.emplace_back(std::string(name), std::string(value));
    return;
  }
  // Values "a" and then "b" under one name become "a, b"; the first spelling of the name stays.
  it->second.append(", ").append(value);
}

std::optional<std::string> HTTPHeaderFields::get(std::string_view name) const {
  auto it = find(name);
  if (it == fields_.end()) return std::nullopt;
  return it->second;
}

void HTTPHeaderFields::remove(std::string_view name) {
  auto it = find(name);
  if (it != fields_.end()) fields_.erase(it);
}

}  // namespace platform::net
