/*
 * Hashes a table of known messages and compares each digest, written as hex, with the expected
 * text.
 */
#include "platform/security/Md5.h"

#include <gtest/gtest.h>

#include "tests/platform/security/Hex.h"

namespace platform::security {
namespace md5_test {

TEST(Md5, MatchesTheRfc1321TestSuite) {
  struct Vector {
    std::string_view message;
    std::string_view digest;
  };
  // The two longest messages reach a second 64-byte block: 62 characters leave no room for the
  // padding byte and the 8-byte length, and 80 characters overflow the first block by themselves.
  constexpr Vector kVectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Vector& vector : kVectors) {
    EXPECT_EQ(testing::toHex(Md5::digest(bytesOf(vector.message))), vector.digest) << vector.message;
  }
}

}  // namespace md5_test
}  // namespace platform::security
