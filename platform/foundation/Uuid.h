#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

// A 128-bit universally unique identifier.
class Uuid {
public:
  using Bytes = std::array<std::uint8_t, 16>;

  // A random (version 4, RFC 4122 variant) identifier from the system's
  // cryptographic random source.
  static Uuid random();
  // Reads the 8-4-4-4-12 hexadecimal form, in either case.
  static std::optional<Uuid> parse(std::string_view text);

  explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

  // Upper-case 8-4-4-4-12 form, e.g. "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
  std::string text() const;
  const Bytes& bytes() const { return bytes_; }
  bool operator==(const Uuid&) const = default;

private:
  Bytes bytes_{};
};

}  // namespace platform::foundation
