#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

// HTTP header fields in the order they were first set. Names compare without
// regard to letter case, as HTTP defines them; each name is held once.
class HTTPHeaderFields {
public:
  using Field = std::pair<std::string, std::string>;

  // Replaces the value of an existing field (keeping its place and the
  // spelling of its name) or appends a new one.
  void set(std::string_view name, std::string value);
  // Appends to an existing field's value with ", " (repeated fields of an
  // answer), or adds the field.
  void append(std::string_view name, std::string_view value);
  std::optional<std::string> get(std::string_view name) const;
  bool contains(std::string_view name) const { return get(name).has_value(); }
  void remove(std::string_view name);

  const std::vector<Field>& fields() const { return fields_; }
  std::size_t size() const { return fields_.size(); }
  bool empty() const { return fields_.empty(); }

private:
  std::vector<Field>::iterator find(std::string_view name);
  std::vector<Field>::const_iterator find(std::string_view name) const;
  std::vector<Field> fields_;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform::net
