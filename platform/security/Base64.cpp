#include "platform/security/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

namespace platform::security {
namespace {

// Decodes whole groups without padding. OpenSSL's decoder refuses every character outside the alphabet
// except "=", which it reads as zero bits, and trims white space and line ends at the ends of its input,
// which the decoded length shows.
bool decodeWholeBase64Groups(std::string_view text, std::uint8_t* out) {
  if (text.empty()) return true;
  if (std::memchr(text.data(), '=', text.size()) != nullptr) return false;
  // OpenSSL takes an int length: long texts go in whole groups.
  constexpr std::size_t kChunk = 4 * (std::size_t{1} << 28);
  for (std::size_t at = 0; at < text.size(); at += kChunk) {
    const std::size_t length = std::min(kChunk, text.size() - at);
    const int decoded = EVP_DecodeBlock(out + at / 4 * 3, reinterpret_cast<const unsigned char*>(text.data() + at),
                                        static_cast<int>(length));
    if (decoded < 0 || static_cast<std::size_t>(decoded) != length / 4 * 3) return false;
  }
  return true;
}

}  // namespace

std::string Base64::encode(ByteView bytes) {
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  // OpenSSL takes an int length: long inputs go in whole groups of three bytes.
  constexpr std::size_t kChunk = 3 * (1u << 28);
  std::size_t written = 0;
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    const std::size_t length = std::min(kChunk, bytes.size() - at);
    written += static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + written),
                                                        bytes.data() + at, static_cast<int>(length)));
  }
  text.resize(written);
  return text;
}

std::optional<std::size_t> Base64::decodeInto(std::string_view text, std::uint8_t* out) {
  if (text.size() % 4 != 0) return std::nullopt;
  Base64PieceDecoder decoder;
  const auto groups = decoder.add(text, out);
  if (!groups) return std::nullopt;
  const auto last = decoder.finish(out + *groups);
  if (!last) return std::nullopt;
  return *groups + *last;
}

std::optional<Bytes> Base64::decode(std::string_view text) {
  Bytes bytes(decodeRoom(text));
  auto length = decodeInto(text, bytes.data());
  if (!length) return std::nullopt;
  bytes.resize(*length);
  return bytes;
}

std::optional<std::size_t> Base64PieceDecoder::add(std::string_view piece, std::uint8_t* out) {
  if (refused_) return std::nullopt;
  if (piece.empty()) return 0;
  if (heldCount_ + piece.size() <= 4) {
    std::memcpy(held_ + heldCount_, piece.data(), piece.size());
    heldCount_ += piece.size();
    return 0;
  }
  std::size_t written = 0;
  if (heldCount_ > 0) {
    // Characters follow the held group once it is filled, so it is not the last.
    const std::size_t taken = 4 - heldCount_;
    std::memcpy(held_ + heldCount_, piece.data(), taken);
    piece.remove_prefix(taken);
    if (!decodeWholeBase64Groups(std::string_view(held_, 4), out)) return refuse();
    written = 3;
    heldCount_ = 0;
  }
  // One to four characters are held back: the last of them may be the text's last group.
  const std::size_t kept = piece.size() % 4 == 0 ? 4 : piece.size() % 4;
  const std::string_view groups = piece.substr(0, piece.size() - kept);
  if (!decodeWholeBase64Groups(groups, out + written)) return refuse();
  written += groups.size() / 4 * 3;
  std::memcpy(held_, piece.data() + groups.size(), kept);
  heldCount_ = kept;
  return written;
}

std::optional<std::size_t> Base64PieceDecoder::finish(std::uint8_t* out) {
  if (refused_) return std::nullopt;
  if (heldCount_ == 0) return 0;  // nothing came: the empty text
  if (heldCount_ != 4) return refuse();
  const std::size_t padding = held_[3] != '=' ? 0 : held_[2] == '=' ? 2 : 1;
  if (std::memchr(held_, '=', 4 - padding) != nullptr) return refuse();
  std::uint8_t group[3];
  if (EVP_DecodeBlock(group, reinterpret_cast<const unsigned char*>(held_), 4) != 3) return refuse();
  std::memcpy(out, group, 3 - padding);
  heldCount_ = 0;
  return 3 - padding;
}

}  // namespace platform::security
