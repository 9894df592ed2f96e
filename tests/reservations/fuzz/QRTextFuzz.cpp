// A table's QR code from the camera to the table code: first byte even, the rest is the code's text as the
// reader hands it over; odd, the rest is drawn as a QR code and read back by the camera's reader first.
// Whatever reads as a table code must be one: a restaurant code of letters, digits, hyphens and
// underscores, a table number of one to three digits without leading zeros, and the same code read again
// from its own written form.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "platform/media/QRCodeReader.h"
#include "reservations/TableCode.h"
#include "tests/support/QRCodePictures.h"

namespace qr_text_fuzz {

void checkTableText(const std::string& text) {
  auto parsed = yumbora::parseTableCode(text);
  const auto* code = std::get_if<yumbora::TableCode>(&parsed);
  if (!code) {
    if (std::get<std::string>(parsed) != yumbora::kNotATableCodeMessage) std::abort();
    return;
  }
  const auto codeCharacter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (code->restaurantCode.empty() ||
      !std::all_of(code->restaurantCode.begin(), code->restaurantCode.end(), codeCharacter))
    std::abort();
  if (code->tableNumber.empty() || code->tableNumber.size() > 3 || code->tableNumber[0] == '0' ||
      !std::all_of(code->tableNumber.begin(), code->tableNumber.end(), digit))
    std::abort();
  auto again = yumbora::parseTableCode(code->restaurantCode + "," + code->tableNumber);
  if (!std::holds_alternative<yumbora::TableCode>(again) || std::get<yumbora::TableCode>(again) != *code) std::abort();
}

}  // namespace qr_text_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    qr_text_fuzz::checkTableText(text);
    return 0;
  }
  // A code the size of a table's sticker; larger texts only make the picture slower to draw.
  if (text.size() > 256 || text.find('\0') != std::string::npos) return 0;
  auto surface = yumbora::testing::qr_code_pictures::qrSurface(text, 3);
  if (!surface) return 0;
  for (const auto& read : platform::media::readQRCodes(platform::media::CameraFrame(surface)))
    qr_text_fuzz::checkTableText(read);
  return 0;
}
