/*
 * Turns basket lines into JSON entries, and a JSON list into percent-encoded text. An entry passes
 * its add-ons through addOnsTextForService, so the price markers are rewritten before any
 * encoding. No state is kept here, and totals are taken from the line as they stand, so they must
 * be current before the call.
 */
#include "cart/CartLineEntries.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "platform/foundation/Format.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"

namespace yumbora {

using platform::foundation::Json;

namespace {

bool isAsciiLetterByte(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Goes by the Unicode general category: é stays as it is, while digits, spaces and punctuation are
// encoded, so 5 becomes %35.
bool keepsUnencoded(UChar32 c) {
  auto mask = U_GET_GC_MASK(c);
  return (mask & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

}  // namespace

std::string addOnsTextForService(const std::string& addOns) {
  static const std::string kMarker = "Free";
  std::string out;
  std::size_t at = 0;
  while (at < addOns.size()) {
    auto found = addOns.find(kMarker, at);
    if (found == std::string::npos) break;
    // Only an ASCII letter beside the marker makes it part of a longer word: "Freerange" stays,
    // "(Free)" becomes "(£0.00)".
    bool startsWord = found == 0 || !isAsciiLetterByte(static_cast<unsigned char>(addOns[found - 1]));
    auto end = found + kMarker.size();
    bool endsWord = end == addOns.size() || !isAsciiLetterByte(static_cast<unsigned char>(addOns[end]));
    out += addOns.substr(at, found - at);
    out += startsWord && endsWord ? "\u00A30.00" : kMarker;
    at = end;
  }
  out += addOns.substr(at);
  return out;
}

Json cartLineEntry(const UserCartModel& line, std::int64_t restaurantId, std::int64_t quantity) {
  Json entry = Json::object();
  entry["menu_id"] = line.itemId;
  entry["restaurant_id"] = restaurantId;
  entry["subaddons_name"] = addOnsTextForService(line.formatedAddon);
  entry["menu_name"] = line.itemName;
  entry["quantity"] = quantity;
  entry["total_price"] = platform::foundation::format("%.2f", line.totalPrice);
  entry["menu_price"] = platform::foundation::format("%.2f", line.itemPrice);
  entry["menu_description"] = "";
  return entry;
}

std::string percentEncodedCartsText(const Json& list) {
  auto written = platform::foundation::writeJson(list);
  if (!written.text) {
    platform::foundation::logLine("The basket lines could not be written as JSON: " + written.error);
    return "";
  }
  const std::string& text = *written.text;
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  // The worst case, where each byte becomes three characters.
  out.reserve(text.size() * 3);
  std::int32_t at = 0;
  const auto length = static_cast<std::int32_t>(text.size());
  while (at < length) {
    std::int32_t start = at;
    UChar32 c;
    // Moves `at` past the whole character, so its bytes run from start up to `at`; c is negative
    // for malformed bytes.
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), at, length, c);
    if (c >= 0 && keepsUnencoded(c)) {
      out.append(text, static_cast<std::size_t>(start), static_cast<std::size_t>(at - start));
      continue;
    }
    if (c < 0) return "";  // not UTF-8
    // The pound sign, bytes C2 A3, comes out as %C2%A3.
    for (std::int32_t byte = start; byte < at; ++byte) {
      auto value = static_cast<unsigned char>(text[static_cast<std::size_t>(byte)]);
      out += '%';
      out += kHex[value >> 4];
      out += kHex[value & 0x0F];
    }
  }
  return out;
}

}  // namespace yumbora
