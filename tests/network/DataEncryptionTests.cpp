/*
 * Exercises AES-128 in its padded form, its unpadded form and the form with the configured key and
 * Base64 text. Keys and IVs are passed as texts and hashed with MD5 to the 16 bytes AES-128 needs.
 * Several tests encrypt without padding and decrypt with it, which lets them choose the last plain
 * byte that the decryption reads as its padding count.
 */
#include <gtest/gtest.h>

#include "network/DataEncryption.h"
#include "platform/security/Aes.h"
#include "platform/security/Md5.h"

namespace yumbora {
namespace data_encryption_tests {

using platform::security::Bytes;
using platform::security::bytesOf;

Bytes filled(std::size_t size, std::uint8_t seed) {
  Bytes out(size);
  // Values wrap at 256; a seed of 3 gives 3, 10, 17 and so on.
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(seed + i * 7);
  return out;
}

TEST(DataEncryptionTest, PaddedEncryptionGrowsToTheNextWholeBlockAndDecryptsBack) {
  struct Case {
    std::size_t plain;
    std::size_t cipher;
  };
  // Padding adds 1 to 16 bytes, so 20 grows to 32 and 15 to 16. A whole number of blocks still
  // gains one more: 32 becomes 48, and empty input becomes 16.
  for (const Case& c : {Case{20, 32}, Case{32, 48}, Case{0, 16}, Case{15, 16}}) {
    const Bytes plain = filled(c.plain, 3);
    auto cipher = DataEncryption::AES128EncryptWithKey(plain, "key text", "iv text");
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size(), c.cipher) << c.plain;
    EXPECT_EQ(DataEncryption::AES128DecryptWithKey(*cipher, "key text", "iv text"), plain) << c.plain;
  }
}

TEST(DataEncryptionTest, UnpaddedOperationNeedsWholeBlocks) {
  // 20 bytes are not a multiple of 16, and without padding the operation gives nothing instead of
  // filling up or cutting the data.
  EXPECT_FALSE(DataEncryption::AES128Operation(DataEncryption::kEncrypt, filled(20, 1), "k", "i"));
  const Bytes plain = filled(32, 1);
  auto cipher = DataEncryption::AES128EncryptedDataWithKey(plain, "k", "i");
  ASSERT_TRUE(cipher);
  EXPECT_EQ(cipher->size(), 32u);
  EXPECT_EQ(DataEncryption::AES128DecryptedDataWithKey(*cipher, "k", "i"), plain);
  // Without an IV text the IV is zero bytes, for both directions alike.
  auto noIV = DataEncryption::AES128EncryptedDataWithKey(plain, "k");
  EXPECT_EQ(DataEncryption::AES128DecryptedDataWithKey(*noIV, "k"), plain);
  // The same key and plain data must differ here, which shows that the IV text takes part in the
  // result.
  EXPECT_NE(*noIV, *cipher);
}

TEST(DataEncryptionTest, KeyIsTheMd5OfTheTextWhateverItsLength) {
  // The 32 characters would fit an AES-256 key, but their MD5 is always 16 bytes, so the length of
  // the text never changes the key size.
  const std::string longKey(32, 'K');
  const Bytes plain = filled(16, 9);
  auto cipher = DataEncryption::AES128Operation(DataEncryption::kEncrypt, plain, longKey, "iv");
  auto key = platform::security::Md5::digest(bytesOf(longKey));
  auto iv = platform::security::Md5::digest(bytesOf("iv"));
  auto expected = platform::security::Aes::encrypt(key, iv, plain, platform::security::AesPadding::None);
  EXPECT_EQ(cipher, expected);
  // The text is read up to its first zero byte.
  EXPECT_EQ(DataEncryption::AES128Operation(DataEncryption::kEncrypt, plain, std::string("K\0tail", 6), "iv"),
            DataEncryption::AES128Operation(DataEncryption::kEncrypt, plain, "K", "iv"));
}

TEST(DataEncryptionTest, DecryptionKeepsALastPlainByteOfZero) {
  Bytes plain = filled(16, 1);
  // The padded decryption finds a count of 0 here, removes nothing and returns all 16 bytes.
  plain.back() = 0;
  auto cipher = DataEncryption::AES128Operation(DataEncryption::kEncrypt, plain, "k", "i");
  EXPECT_EQ(DataEncryption::AES128DecryptWithKey(*cipher, "k", "i"), plain);
}

TEST(DataEncryptionTest, PaddingCountBeyondTheDataGivesNothing) {
  Bytes plain = filled(16, 1);
  // A count of 200 is more than the 16 bytes there are, so no plain data can be given back.
  plain.back() = 200;
  auto cipher = DataEncryption::AES128Operation(DataEncryption::kEncrypt, plain, "k", "i");
  EXPECT_FALSE(DataEncryption::AES128DecryptWithKey(*cipher, "k", "i"));
  EXPECT_FALSE(DataEncryption::AES128DecryptWithKey(Bytes{}, "k", "i"));
}

TEST(DataEncryptionTest, ConfiguredKeyBase64RoundTrip) {
  // 45 bytes do not fill whole blocks, so this round trip depends on padding, unlike the unpadded
  // calls above.
  const Bytes plain = filled(45, 2);
  auto base64 = DataEncryption::AES128EncryptedData(plain);
  ASSERT_TRUE(base64);
  EXPECT_EQ(DataEncryption::AES128DecryptedData(*base64), plain);
  EXPECT_FALSE(DataEncryption::AES128DecryptedData(bytesOf("not*base64==")));
}

}  // namespace data_encryption_tests
}  // namespace yumbora
