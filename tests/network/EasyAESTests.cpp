/*
 * Exercises EasyAES from outside: how the bit count picks the key length, that data and text
 * survive a round trip, and which inputs give an empty result. The expected cipher bytes come from
 * the platform Aes called directly with PKCS7 padding, so the wrapper is held to a separate
 * computation. Failure is tested as an empty optional from each call, since a short key or IV is
 * only noticed through the encryption result.
 */
#include <gtest/gtest.h>

#include "network/EasyAES.h"
#include "platform/security/Aes.h"
#include "platform/security/Base64.h"

namespace yumbora {
namespace easy_aes_tests {

using platform::security::Aes;
using platform::security::AesPadding;
using platform::security::Bytes;
using platform::security::bytesOf;
using platform::security::toBytes;

const std::string kKey40 = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
const std::string kIV20 = "IV-IV-IV-IV-IV-IV-IV";

// Of the bit counts listed, only 256 gives a 32-byte key. The others give 16 bytes, even 192, as
// does the constructor that takes no bit count.
TEST(EasyAESTest, BitCountChoosesTheKeyLength) {
  struct Case {
    int bit;
    std::size_t keyBytes;
  };
  const Case cases[] = {{256, 32}, {128, 16}, {192, 16}, {0, 16}, {-1, 16}};
  const Bytes plain = toBytes("the same plain text for every case");
  for (const auto& c : cases) {
    EasyAES aes(kKey40, c.bit, kIV20);
    EXPECT_EQ(aes.keySize(), c.keyBytes) << c.bit;
    auto cipher = aes.operat(EasyAES::kEncrypt, plain);
    ASSERT_TRUE(cipher) << c.bit;
    // Only the first keyBytes of the key text and 16 of the IV text are used.
    auto expected = Aes::encrypt(bytesOf(kKey40).first(c.keyBytes), bytesOf(kIV20).first(16), plain, AesPadding::Pkcs7);
    EXPECT_EQ(*cipher, *expected) << c.bit;
  }
  EXPECT_EQ(EasyAES(kKey40, kIV20).bit(), 128);
}

TEST(EasyAESTest, RoundTripsOfDataAndText) {
  for (int bit : {128, 256}) {
    EasyAES aes(kKey40, bit, kIV20);
    // The lengths sit around the 16-byte block: 16 characters fill one block exactly, so PKCS7
    // adds a whole block of padding. The last text holds a two-byte UTF-8 character.
    for (std::string plain :
         {std::string(), std::string("x"), std::string(16, 'b'), std::string(1000, 'c'), std::string("Caf\xC3\xA9")}) {
      auto encrypted = aes.encryptData(bytesOf(plain));
      ASSERT_TRUE(encrypted);
      auto decrypted = aes.decryptData(*encrypted);
      ASSERT_TRUE(decrypted);
      EXPECT_EQ(platform::security::toText(*decrypted), plain);
      EXPECT_EQ(aes.decrypt(aes.encrypt(plain)), plain);
    }
  }
}

TEST(EasyAESTest, NothingInNothingOut) {
  EasyAES aes(kKey40, 256, kIV20);
  EXPECT_FALSE(aes.encrypt(std::nullopt));
  EXPECT_FALSE(aes.decrypt(std::nullopt));
}

TEST(EasyAESTest, TextThatIsNotBase64OrNotCipherTextGivesNothing) {
  EasyAES aes(kKey40, 256, kIV20);
  // The fourth text is well-formed Base64, but its 12 characters with one pad decode to 8 bytes,
  // half a cipher block.
  const std::string cases[] = {"QUJD*EFG", "QUJDRA", "{\"message\":\"plain\"}", "QUJDREVGR0g=", ""};
  for (const auto& text : cases) EXPECT_FALSE(aes.decryptData(bytesOf(text))) << text;
  // Decrypts, but the plain bytes are not UTF-8 text.
  auto notText = aes.encryptData(Bytes{0xFF, 0xFE});
  EXPECT_TRUE(aes.decryptData(*notText));
  EXPECT_FALSE(aes.decrypt(platform::security::toText(*notText)));
}

TEST(EasyAESTest, KeyOrIVTooShortGivesNothing) {
  EXPECT_FALSE(EasyAES("short key", 256, kIV20).encryptData(bytesOf("x")));
  EXPECT_FALSE(EasyAES(kKey40, 256, "short iv").encryptData(bytesOf("x")));
  // Twenty bytes are too few for the 32-byte key but enough for the 16-byte one, so the next line
  // succeeds with the same key text.
  EXPECT_FALSE(EasyAES(std::string(20, 'k'), 256, kIV20).encryptData(bytesOf("x")));
  EXPECT_TRUE(EasyAES(std::string(20, 'k'), 128, kIV20).encryptData(bytesOf("x")));
}

}  // namespace easy_aes_tests
}  // namespace yumbora
