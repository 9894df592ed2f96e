#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/security/Aes.h"
#include "platform/security/Base64.h"

using namespace platform::security;

namespace {

// The text in two pieces, cut at `cut`, decoded by one piece decoder.
std::optional<Bytes> decodeInTwoPieces(std::string_view text, std::size_t cut) {
  const std::string_view pieces[] = {text.substr(0, cut), text.substr(cut)};
  Bytes out(Base64PieceDecoder::addRoom(pieces[0].size()) + Base64PieceDecoder::addRoom(pieces[1].size()) + 3);
  Base64PieceDecoder decoder;
  std::size_t written = 0;
  for (std::string_view piece : pieces) {
    auto length = decoder.add(piece, out.data() + written);
    if (!length) return std::nullopt;
    written += *length;
  }
  auto last = decoder.finish(out.data() + written);
  if (!last) return std::nullopt;
  out.resize(written + *last);
  return out;
}

}  // namespace

// Any text either decodes to bytes that encode back to a text that decodes
// alike, or is refused, in pieces as at once; decryption of anything never crashes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteView input(data, size);
  std::optional<Bytes> decoded = Base64::decode(input);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (size > 0 && decodeInTwoPieces(text, data[0] % (size + 1)) != decoded) std::abort();
  if (decoded) {
    std::string encoded = Base64::encode(*decoded);
    if (encoded.size() != size || Base64::decode(encoded) != decoded) std::abort();
    static const Bytes kKey(32, 0x11), kIv(16, 0x22);
    for (AesPadding padding : {AesPadding::Pkcs7, AesPadding::None}) {
      std::optional<Bytes> plain = Aes::decrypt(kKey, kIv, *decoded, padding);
      if (plain && padding == AesPadding::None && plain->size() != decoded->size()) std::abort();
      if (plain && padding == AesPadding::Pkcs7 && Aes::encrypt(kKey, kIv, *plain, padding) != decoded) std::abort();
    }
  }
  return 0;
}
