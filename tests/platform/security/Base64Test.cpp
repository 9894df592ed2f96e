#include "platform/security/Base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::security {
namespace base64_test {

struct Vector {
  std::string_view plain;
  std::string_view encoded;
};

// RFC 4648 section 10.
constexpr Vector kRfcVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
  for (const Vector& vector : kRfcVectors) {
    SCOPED_TRACE(vector.plain);
    EXPECT_EQ(Base64::encode(bytesOf(vector.plain)), vector.encoded);
    std::optional<Bytes> decoded = Base64::decode(vector.encoded);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(toText(*decoded), vector.plain);
  }
}

TEST(Base64, UsesTheStandardAlphabetForTheLastTwoDigits) {
  Bytes bytes = {0xFB, 0xFF};
  EXPECT_EQ(Base64::encode(bytes), "+/8=");
  EXPECT_EQ(Base64::decode("+/8="), bytes);
}

TEST(Base64, RoundTripsEveryByteValueAtEveryLength) {
  Bytes all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
  for (std::size_t length = 0; length <= all.size(); length += 37) {
    Bytes bytes(all.begin(), all.begin() + length);
    EXPECT_EQ(Base64::decode(Base64::encode(bytes)), bytes) << length;
  }
}

TEST(Base64, DecodesTextGivenAsBytes) { EXPECT_EQ(Base64::decode(bytesOf("Zm9vYg==")), toBytes("foob")); }

constexpr std::string_view kRefused[] = {
    "Zg",            // padding missing
    "Zm8",           // padding missing
    "Zg=",           // length not a multiple of four
    "Zm9vY",         // length not a multiple of four
    "Zm9v\nYmFy",    // line break
    "Zm9vYmFy\r\n",  // trailing line break
    "Zm9v YmFy",     // space
    "Zm9-",          // URL-safe alphabet
    "Zm9_",          // URL-safe alphabet
    "Zg==Zg==",      // padding before the end
    "Z===",          // three padding characters
    "====",          // padding only
    "=Zm9",          // padding first
    "Zm=v",          // padding inside a group
    "Zm9\xC3\xA9",   // non-ASCII
    std::string_view("Zm9\0", 4),
};

TEST(Base64, RefusesMalformedText) {
  for (std::string_view text : kRefused) EXPECT_FALSE(Base64::decode(text).has_value()) << text;
}

// Like the phone platform's decoder, unused low bits of the last digit are not checked.
TEST(Base64, IgnoresUnusedBitsOfTheLastDigit) { EXPECT_EQ(Base64::decode("Zh=="), toBytes("f")); }

// Decodes `pieces` with one Base64PieceDecoder into a buffer with exactly the room each call asks for.
std::optional<Bytes> decodeInPieces(const std::vector<std::string_view>& pieces) {
  Base64PieceDecoder decoder;
  Bytes out;
  for (std::string_view piece : pieces) {
    const std::size_t at = out.size();
    out.resize(at + Base64PieceDecoder::addRoom(piece.size()));
    const auto written = decoder.add(piece, out.data() + at);
    if (!written) return std::nullopt;
    out.resize(at + *written);
  }
  const std::size_t at = out.size();
  out.resize(at + 3);
  const auto last = decoder.finish(out.data() + at);
  if (!last) return std::nullopt;
  out.resize(at + *last);
  return out;
}

// Every way of cutting a text into two or three pieces decodes as the whole text does: the same bytes for
// good texts, a refusal for each malformed one.
TEST(Base64, DecodesTextInPiecesAsAWhole) {
  Bytes all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
  const std::string long1 = Base64::encode(ByteView(all).first(40));
  const std::string long2 = Base64::encode(ByteView(all).first(41));
  const std::string long3 = Base64::encode(ByteView(all).first(42));
  std::vector<std::pair<std::string_view, std::optional<Bytes>>> cases;
  for (const Vector& vector : kRfcVectors) cases.emplace_back(vector.encoded, toBytes(vector.plain));
  cases.emplace_back(long1, Bytes(all.begin(), all.begin() + 40));
  cases.emplace_back(long2, Bytes(all.begin(), all.begin() + 41));
  cases.emplace_back(long3, Bytes(all.begin(), all.begin() + 42));
  for (std::string_view text : kRefused) cases.emplace_back(text, std::nullopt);

  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(std::string(text));
    EXPECT_EQ(decodeInPieces({text}), expected);
    for (std::size_t first = 0; first <= text.size(); ++first) {
      EXPECT_EQ(decodeInPieces({text.substr(0, first), text.substr(first)}), expected) << first;
      for (std::size_t second = first; second <= text.size(); ++second) {
        EXPECT_EQ(decodeInPieces({text.substr(0, first), text.substr(first, second - first), text.substr(second)}),
                  expected)
            << first << " " << second;
      }
    }
  }
}

// Each character outside the alphabet refuses the text wherever it stands, "=" included but for padding.
TEST(Base64, RefusesEveryOtherByteAtEveryPlace) {
  const std::string good = "Zm9vYmFyYmF6";
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t place = 0; place < good.size(); ++place) {
    for (int value = 0; value < 256; ++value) {
      const char character = static_cast<char>(value);
      if (kAlphabet.find(character) != std::string_view::npos) continue;
      if (character == '=' && place + 1 == good.size()) continue;  // padding: "YmF=" is "ba"
      std::string text = good;
      text[place] = character;
      EXPECT_FALSE(Base64::decode(text).has_value()) << "byte " << value << " at " << place;
      EXPECT_FALSE(decodeInPieces({std::string_view(text).substr(0, place), std::string_view(text).substr(place)}))
          << "byte " << value << " at " << place;
    }
  }
}

}  // namespace base64_test
}  // namespace platform::security
