/*
 * Draws, reads and writes 16-byte identifiers: random() fills the bytes from the kernel and stamps
 * version and variant into them, while parse() and text() convert between bytes and the dashed
 * form.
 */
#include "platform/foundation/Uuid.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

#include "platform/foundation/HexDigit.h"

namespace platform::foundation {

namespace {
bool isDashPosition(std::size_t index) { return index == 8 || index == 13 || index == 18 || index == 23; }
}  // namespace

Uuid Uuid::random() {
  Bytes bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      // A call interrupted by a signal is simply repeated; a short read moves filled on and the
      // loop asks for the rest.
      if (errno == EINTR) continue;
      throw std::runtime_error("no random source for a UUID");
    }
    filled += static_cast<std::size_t>(got);
  }
  // Only the top bits are replaced: 0xFF in byte 6 becomes 0x4F, and 0xFF in byte 8 becomes 0xBF.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  Bytes bytes{};
  std::size_t byte = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (isDashPosition(i)) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    // Reading i + 1 stays in range because every group has an even length, so no pair starts at
    // index 35.
    int high = hexDigitValue(text[i]);
    int low = hexDigitValue(text[i + 1]);
    if (high < 0 || low < 0 || isDashPosition(i + 1)) return std::nullopt;
    bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
    i += 2;
  }
  return Uuid(bytes);
}

std::string Uuid::text() const {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(digits[bytes_[i] >> 4]);
    out.push_back(digits[bytes_[i] & 0x0F]);
  }
  return out;
}

}  // namespace platform::foundation
