/*
 * Decodes form-encoded text into a map of names and values, and rejects the whole text if one part
 * is malformed. parseFormBody() splits at "&" and at the first "=" before anything is decoded, so
 * an escaped "&" or "=" stays part of its name or value. Each piece then goes through
 * decodeFormComponent(), which has isValidUtf8() check the result.
 */
#include "service/FormBody.h"

namespace standin {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra;
    unsigned code;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      // Each branch keeps the lead byte's payload bits, and the loop below adds six per following
      // byte: E2 82 AC gives 0x2, 0x82 and then 0x20AC.
      extra = 1;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      code = lead & 0x07;
    } else {
      return false;
    }
    if (text.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Refuses longer spellings of small code points, such as E0 80 80 for 0. Two-byte ones need no
    // test, as the leads C0 and C1 are already refused above.
    bool overlong = (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += extra + 1;
  }
  return true;
}

std::optional<std::string> decodeFormComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      int high = hexValue(text[i + 1]);
      int low = hexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += c;
    }
  }
  // Checked only after the whole piece is decoded, because one character may be spread over
  // several escapes, as in "%C3%A9".
  if (!isValidUtf8(out)) return std::nullopt;
  return out;
}

std::optional<Params> parseFormBody(std::string_view text) {
  Params params;
  if (text.empty()) return params;
  std::size_t start = 0;
  // The "<=" lets a trailing "&" produce one last empty pair, which is refused: "a=1&" is
  // malformed.
  while (start <= text.size()) {
    auto end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    auto pair = text.substr(start, end - start);
    auto equals = pair.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    auto name = decodeFormComponent(pair.substr(0, equals));
    auto value = decodeFormComponent(pair.substr(equals + 1));
    if (!name || !value) return std::nullopt;
    // The last value wins when a name is repeated.
    params[*name] = *value;
    start = end + 1;
  }
  return params;
}

}  // namespace standin
