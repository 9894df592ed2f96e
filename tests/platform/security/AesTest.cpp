/*
 * Checks AES in CBC mode against published vectors, then round trips, refusals and decryption
 * piece by piece. Encryption and decryption return an optional, so a key, IV, length or padding
 * that is not accepted shows as no value and not as wrong bytes. The one-shot calls are tested
 * first and then serve as the reference for the streaming class, which gets the same cipher text
 * in up to three pieces through decryptInPieces and must end with the same result.
 */
#include "platform/security/Aes.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/security/Hex.h"

namespace platform::security {
namespace aes_test {

using testing::fromHex;
using testing::toHex;

// NIST SP 800-38A, F.2: four blocks under the same IV.
constexpr std::string_view kNistIv = "000102030405060708090a0b0c0d0e0f";
constexpr std::string_view kNistPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";

// Key and cipher are hex text, two digits a byte. The key's length alone selects the variant: 32,
// 48 or 64 digits are 16, 24 or 32 bytes.
struct KnownAnswer {
  std::string_view name;
  std::string_view key;
  std::string_view cipher;
};

constexpr KnownAnswer kKnownAnswers[] = {
    {"CBC-AES128", "2b7e151628aed2a6abf7158809cf4f3c",
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"CBC-AES192", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
     "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
    {"CBC-AES256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
};

TEST(Aes, MatchesTheNistCbcVectorsWithoutPadding) {
  for (const KnownAnswer& answer : kKnownAnswers) {
    SCOPED_TRACE(answer.name);
    Bytes key = fromHex(answer.key), iv = fromHex(kNistIv);
    std::optional<Bytes> cipher = Aes::encrypt(key, iv, fromHex(kNistPlain), AesPadding::None);
    ASSERT_TRUE(cipher.has_value());
    EXPECT_EQ(toHex(*cipher), answer.cipher);
    std::optional<Bytes> plain = Aes::decrypt(key, iv, fromHex(answer.cipher), AesPadding::None);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(toHex(*plain), kNistPlain);
  }
}

// With PKCS#7 the NIST blocks are followed by one full block of padding.
TEST(Aes, Pkcs7AddsAFullBlockToWholeBlocks) {
  const KnownAnswer& answer = kKnownAnswers[2];
  std::optional<Bytes> cipher =
      Aes::encrypt(fromHex(answer.key), fromHex(kNistIv), fromHex(kNistPlain), AesPadding::Pkcs7);
  ASSERT_TRUE(cipher.has_value());
  // 64 bytes of text and 16 of padding. Whole blocks still get padding, because otherwise the last
  // byte of the text could be mistaken for a padding length.
  ASSERT_EQ(cipher->size(), 80u);
  // In CBC a block depends only on itself and those before it, so the added block leaves the first
  // 64 bytes as they are in the vector.
  EXPECT_EQ(toHex(ByteView(*cipher).first(64)), answer.cipher);
}

TEST(Aes, Pkcs7RoundTripsEveryLengthUpToThreeBlocks) {
  for (std::size_t keyLength : {16u, 24u, 32u}) {
    Bytes key(keyLength, 0x5A), iv(16, 0x3C);
    for (std::size_t length = 0; length <= 33; ++length) {
      SCOPED_TRACE(::testing::Message() << "key " << keyLength << " length " << length);
      Bytes plain(length);
      // Neighbouring bytes differ, so a shifted or swapped byte would not go unnoticed.
      for (std::size_t i = 0; i < length; ++i) plain[i] = static_cast<std::uint8_t>(i * 7 + 1);
      std::optional<Bytes> cipher = Aes::encrypt(key, iv, plain, AesPadding::Pkcs7);
      ASSERT_TRUE(cipher.has_value());
      // Padding adds between 1 and 16 bytes: lengths 0 and 15 give 16, length 16 gives 32, and 33
      // gives 48.
      EXPECT_EQ(cipher->size(), (length / 16 + 1) * 16);
      EXPECT_EQ(Aes::decrypt(key, iv, *cipher, AesPadding::Pkcs7), plain);
    }
  }
}

TEST(Aes, WithoutPaddingKeepsTheLengthOfWholeBlocks) {
  Bytes key(16, 1), iv(16, 2), plain(32, 0xAB);
  std::optional<Bytes> cipher = Aes::encrypt(key, iv, plain, AesPadding::None);
  ASSERT_TRUE(cipher.has_value());
  EXPECT_EQ(cipher->size(), 32u);
  EXPECT_EQ(Aes::decrypt(key, iv, *cipher, AesPadding::None), plain);
  // Empty input is valid without padding and gives an empty result, which is not the same as the
  // missing value of a refusal.
  EXPECT_EQ(Aes::encrypt(key, iv, {}, AesPadding::None), Bytes{});
}

TEST(Aes, RefusesWhatItCannotProcess) {
  Bytes key16(16, 1), iv(16, 2), block(16, 3), partial(20, 4);
  struct Case {
    const char* name;
    AesOperation operation;
    Bytes key;
    Bytes iv;
    Bytes input;
    AesPadding padding;
  };
  // Each row breaks one rule and keeps the rest valid. The partial input has 20 bytes, one block
  // and 4 more. Empty input is refused with PKCS#7 because padded text is at least one block long.
  const Case kCases[] = {
      {"key of 15 bytes", AesOperation::Encrypt, Bytes(15, 1), iv, block, AesPadding::Pkcs7},
      {"key of 33 bytes", AesOperation::Encrypt, Bytes(33, 1), iv, block, AesPadding::Pkcs7},
      {"empty key", AesOperation::Decrypt, Bytes{}, iv, block, AesPadding::Pkcs7},
      {"IV of 15 bytes", AesOperation::Encrypt, key16, Bytes(15, 2), block, AesPadding::Pkcs7},
      {"IV of 17 bytes", AesOperation::Decrypt, key16, Bytes(17, 2), block, AesPadding::None},
      {"partial block to encrypt without padding", AesOperation::Encrypt, key16, iv, partial, AesPadding::None},
      {"partial block to decrypt without padding", AesOperation::Decrypt, key16, iv, partial, AesPadding::None},
      {"partial block to decrypt with padding", AesOperation::Decrypt, key16, iv, partial, AesPadding::Pkcs7},
      {"nothing to decrypt with padding", AesOperation::Decrypt, key16, iv, Bytes{}, AesPadding::Pkcs7},
  };
  for (const Case& c : kCases) EXPECT_FALSE(Aes::cbc(c.operation, c.key, c.iv, c.input, c.padding)) << c.name;
}

TEST(Aes, RefusesBadPkcs7Padding) {
  Bytes key(32, 9), iv(16, 8);
  // Each plain block ends in bytes that are not a valid PKCS#7 tail.
  const Bytes kBadTails[] = {
      Bytes{0x00},              // zero is no padding length
      Bytes{0x11},              // longer than a block
      Bytes{0x03, 0x02, 0x03},  // the counted bytes differ
      Bytes{0x01, 0x02},        // two bytes counted, the other is not 2
  };
  for (const Bytes& tail : kBadTails) {
    // Fills the block up so that the tail ends exactly at byte 16, where the padding is read from.
    Bytes plain(16 - tail.size(), 0x41);
    plain.insert(plain.end(), tail.begin(), tail.end());
    // Encrypted without padding, since PKCS#7 would add a valid tail after the bad one.
    std::optional<Bytes> cipher = Aes::encrypt(key, iv, plain, AesPadding::None);
    ASSERT_TRUE(cipher.has_value());
    EXPECT_FALSE(Aes::decrypt(key, iv, *cipher, AesPadding::Pkcs7)) << toHex(tail);
    // The same cipher text decrypts without padding, so the refusal above comes from the tail and
    // not from the key, the IV or the length.
    EXPECT_EQ(Aes::decrypt(key, iv, *cipher, AesPadding::None), plain);
  }
}

TEST(Aes, AnotherKeyOrIvGivesAnotherText) {
  Bytes key(16, 1), iv(16, 2), plain = toBytes("the same plain text");
  std::optional<Bytes> cipher = Aes::encrypt(key, iv, plain, AesPadding::Pkcs7);
  ASSERT_TRUE(cipher.has_value());
  Bytes otherIv(16, 3);
  std::optional<Bytes> withOtherIv = Aes::decrypt(key, otherIv, *cipher, AesPadding::None);
  ASSERT_TRUE(withOtherIv.has_value());
  // The IV is XORed into the first block only, and 2 and 3 differ in one bit, so the first byte is
  // certain to change: 0x74 becomes 0x75.
  EXPECT_NE(withOtherIv->front(), plain.front());
  EXPECT_NE(Aes::encrypt(Bytes(16, 7), iv, plain, AesPadding::Pkcs7), cipher);
}

// Decrypts `cipher` cut at `cuts` with one AesCbcDecryption; nothing when a step refuses.
std::optional<Bytes> decryptInPieces(ByteView key, ByteView iv, ByteView cipher, std::vector<std::size_t> cuts,
                                     AesPadding padding) {
  AesCbcDecryption decryption(key, iv, padding);
  if (!decryption.ok()) return std::nullopt;
  Bytes plain;
  std::size_t from = 0;
  // The end of the text is the last cut, so the final piece takes whatever remains. Cuts must be
  // in ascending order and within the text, because cut - from is unsigned; equal cuts give an
  // empty piece.
  cuts.push_back(cipher.size());
  for (std::size_t cut : cuts) {
    const std::size_t at = plain.size();
    // A piece can complete a block begun earlier and so yield more than its own length: after 15
    // bytes, a single byte completes 16. Hence the extra block of room, cut back below to what was
    // written.
    plain.resize(at + (cut - from) + Aes::kBlockSize);
    auto written = decryption.update(cipher.subspan(from, cut - from), plain.data() + at);
    if (!written) return std::nullopt;
    plain.resize(at + *written);
    from = cut;
  }
  const std::size_t at = plain.size();
  plain.resize(at + Aes::kBlockSize);
  // Checks and removes the padding, so bad padding or an incomplete block may be refused only
  // here, after the updates have succeeded.
  auto last = decryption.finish(plain.data() + at);
  if (!last) return std::nullopt;
  plain.resize(at + *last);
  return plain;
}

// Decrypting in pieces cut anywhere, block edges or not, gives what decrypting at once gives, refusals included.
TEST(Aes, DecryptsInPiecesAsAtOnce) {
  Bytes key(32, 0x11), iv(16, 0x22);
  // 45 bytes pad to 48, so the last block holds both text and three bytes of padding.
  Bytes plain(45);
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 13 + 5);
  const Bytes padded = *Aes::encrypt(key, iv, plain, AesPadding::Pkcs7);
  Bytes badPadding = padded;
  // One changed cipher byte scrambles the whole last block when decrypted, and its padding with
  // it.
  badPadding.back() ^= 0x5A;
  // 45 bytes remain, which is not a multiple of 16.
  const Bytes cutShort(padded.begin(), padded.end() - 3);
  struct Case {
    const char* name;
    const Bytes& cipher;
    AesPadding padding;
    bool refused;
  };
  const Case kCases[] = {
      {"with padding", padded, AesPadding::Pkcs7, false},
      {"without padding", padded, AesPadding::None, false},
      {"bad padding", badPadding, AesPadding::Pkcs7, true},
      {"a partial block", cutShort, AesPadding::Pkcs7, true},
  };
  // Makes sure the one-shot result is right before it serves as the reference below.
  ASSERT_EQ(Aes::decrypt(key, iv, padded, AesPadding::Pkcs7), plain);
  for (const Case& c : kCases) {
    const auto atOnce = Aes::decrypt(key, iv, c.cipher, c.padding);
    ASSERT_EQ(atOnce.has_value(), !c.refused) << c.name;
    // The first cut falls on every position, both ends included, and the second starts at the same
    // place and moves on by 5, so empty pieces and cuts inside and between blocks all occur.
    for (std::size_t first = 0; first <= c.cipher.size(); ++first) {
      for (std::size_t second = first; second <= c.cipher.size(); second += 5) {
        EXPECT_EQ(decryptInPieces(key, iv, c.cipher, {first, second}, c.padding), atOnce)
            << c.name << " cut at " << first << " and " << second;
      }
    }
  }
  // A bad key or IV is known from construction, so ok() must be asked before the first update.
  EXPECT_FALSE(AesCbcDecryption(Bytes(31, 1), iv, AesPadding::Pkcs7).ok());
  EXPECT_FALSE(AesCbcDecryption(key, Bytes(15, 1), AesPadding::Pkcs7).ok());
}

}  // namespace aes_test
}  // namespace platform::security
