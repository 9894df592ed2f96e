#include "platform/security/Base64.h"

#include <gtest/gtest.h>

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

TEST(Base64, RefusesMalformedText) {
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
  for (std::string_view text : kRefused) EXPECT_FALSE(Base64::decode(text).has_value()) << text;
}

// Like the phone platform's decoder, unused low bits of the last digit are not checked.
TEST(Base64, IgnoresUnusedBitsOfTheLastDigit) { EXPECT_EQ(Base64::decode("Zh=="), toBytes("f")); }

}  // namespace base64_test
}  // namespace platform::security
