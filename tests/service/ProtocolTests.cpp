/*
 * Checks the bytes of a sealed answer layer by layer: the AES-256-CBC cipher, strict Base64, the
 * filler the scrambler puts into longer texts, and last AnswerWriter, which does it all at once.
 * Results are compared with fixed vectors, with OpenSSL called directly, with what unscramble
 * gives back, or with the app's restoreAnswerBody. Random texts come from engines with fixed
 * seeds, and a scrambler can be given its own source of filler, so places and order can be
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <memory>
#include <random>

#include "AppRestoration.h"
#include "network/AnswerRestoration.h"
#include "service/AnswerWriter.h"

namespace standin {
namespace protocol_tests {

using testing::restore;
using testing::unscramble;

std::string randomText(std::mt19937& engine, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i)
    text += static_cast<char>(std::uniform_int_distribution<int>(32, 126)(engine));
  return text;
}

// The answer's AES-256-CBC cipher text, encrypted whole in one call.
std::string wholeCipherText(const std::string& plain) {
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  const auto key = yumbora::config::answerKey(), iv = yumbora::config::answerIV();
  // Padding adds 1 to 16 bytes, so 16 spare bytes are enough for the cipher text: 15 bytes of
  // plain text become 16, and 16 become 32.
  std::string out(plain.size() + 16, '\0');
  int written = 0, tail = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  EXPECT_EQ(
      EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                         reinterpret_cast<const unsigned char*>(iv.data())),
      1);
  EXPECT_EQ(EVP_EncryptUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                              static_cast<int>(plain.size())),
            1);
  // The last, padded block goes behind what the update wrote, and only both counts together give
  // the length: for 15 bytes the update writes 0 and this call 16, so out shrinks from 31 to 16.
  EXPECT_EQ(EVP_EncryptFinal_ex(ctx.get(), o + written, &tail), 1);
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

TEST(AnswerCipher, EncryptsToPaddedBase64ThatDecryptsBack) {
  const auto& cipher = AnswerCipher::configured();
  // The empty text still seals to one block of padding, 16 bytes or 24 characters. The last text
  // needs its explicit length, since it starts with a NUL that would otherwise end it.
  for (const std::string& plain :
       std::vector<std::string>{"", "{}", "exactly sixteen!", std::string(1000, 'x'), std::string("\0\xff\x80", 3)}) {
    auto sealed = cipher.encrypt(plain);
    EXPECT_EQ(sealed.size() % 4, 0u);
    EXPECT_EQ(base64Decode(sealed)->size() % 16, 0u) << "whole AES blocks";
    EXPECT_EQ(cipher.decrypt(sealed), plain);
  }
}

TEST(AnswerCipher, UsesOnlyTheFirst32KeyAnd16IvBytes) {
  AnswerCipher exact(std::string(32, 'k'), std::string(16, 'v'));
  AnswerCipher longer(std::string(32, 'k') + "ignored", std::string(16, 'v') + "ignored");
  EXPECT_EQ(longer.decrypt(exact.encrypt("same key")), "same key");
  EXPECT_THROW(AnswerCipher(std::string(31, 'k'), std::string(16, 'v')), std::invalid_argument);
  EXPECT_THROW(AnswerCipher(std::string(32, 'k'), std::string(15, 'v')), std::invalid_argument);
}

TEST(AnswerCipher, RefusesWhatDoesNotDecrypt) {
  const auto& cipher = AnswerCipher::configured();
  auto sealed = cipher.encrypt("some answer");
  struct Case {
    const char* what;
    std::string text;
  };
  // The first three are not valid Base64. "short" is encoded properly but gives 5 bytes, not whole
  // blocks of 16. The text under the other key is one well-formed block, so its form gives no
  // ground to refuse it and the refusal has to come from decrypting it.
  for (const auto& c :
       std::vector<Case>{{"plain JSON", R"({"message":"x"})"},
                         {"missing padding", sealed.substr(0, sealed.size() - 1)},
                         {"character outside the alphabet", "AAAA*AAAAAAAAAAAAAAAAAAAAAAA"},
                         {"not whole blocks", base64Encode("short")},
                         {"other key", AnswerCipher(std::string(32, 'z'), std::string(16, 'z')).encrypt("x")}})
    EXPECT_FALSE(cipher.decrypt(c.text)) << c.what;
}

TEST(Base64, MatchesTheStandardVectorsAndIsStrict) {
  struct Case {
    std::string plain, encoded;
  };
  // The last pair reaches both symbols of the alphabet: the bits of FB FF split into 62, 63 and
  // 60, which are "+", "/" and "8", and one "=" fills the group.
  for (const auto& c : std::vector<Case>{{"", ""},
                                         {"f", "Zg=="},
                                         {"fo", "Zm8="},
                                         {"foo", "Zm9v"},
                                         {"foob", "Zm9vYg=="},
                                         {"fooba", "Zm9vYmE="},
                                         {"foobar", "Zm9vYmFy"},
                                         {"\xfb\xff", "+/8="}}) {
    EXPECT_EQ(base64Encode(c.plain), c.encoded);
    EXPECT_EQ(base64Decode(c.encoded), c.plain);
  }
  for (std::string bad : {"Zg", "Zg=", "Z===", "=Zg=", "Zg==Zg==", "Zm9v\n", "Zm-v"})
    EXPECT_FALSE(base64Decode(bad)) << bad;
}

TEST(AnswerScrambler, TheAppsUnscramblingGivesTheTextBack) {
  const auto& table = yumbora::config::answerFillerTable();
  AnswerScrambler scrambler(table);
  std::mt19937 engine(7);
  // Steps of 13 change the remainder modulo 3 each time, so the Base64 texts end in one, no and
  // two "=" in turn: 71 bytes give 96 characters with one, 84 give 112 with none.
  for (std::size_t length = 71; length < 400; length += 13) {
    std::string text = base64Encode(randomText(engine, length));
    if (!scrambler.scrambles(text.size())) continue;
    auto scrambled = scrambler.scramble(text);
    EXPECT_EQ(scrambled.size(), text.size() + scrambler.fillerLength());
    EXPECT_EQ(unscramble(scrambled, table), text) << "length " << text.size();
  }
}

TEST(AnswerScrambler, FillerLooksLikeBase64AndPaddingStaysAtTheEnd) {
  const auto& scrambler = AnswerScrambler::configured();
  std::string text = base64Encode(std::string(70, 'a'));  // ends in "="
  auto scrambled = scrambler.scramble(text);
  EXPECT_EQ(scrambled.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  EXPECT_EQ(scrambled.back(), '=');
  // 70 bytes leave one over after whole groups of three, so the text ends in "=="; a first "=" at
  // size - 2 shows that the filler holds none and does not split or follow the padding.
  EXPECT_EQ(scrambled.find('='), scrambled.size() - 2);
}

TEST(AnswerScrambler, PutsEachRunWhereItsRemovalReads) {
  // Marked filler shows the places: 17 characters in runs of the table's sizes.
  yumbora::config::AnswerFillerTable table{{5, 3}, 4, {{6, 2}, {15, 3}, {27, 2}, {40, 3}}};
  AnswerScrambler scrambler(table, [] { return '#'; });
  std::string text(71, '.');
  auto scrambled = scrambler.scramble(text);
  EXPECT_EQ(scrambled.substr(0, 4), "####") << "leading run";
  EXPECT_EQ(scrambled.substr(scrambled.size() - 7), "###....") << "run ending 5th from the end";
  // This offset counts from behind the leading run: {6, 2} after 4 leading characters puts filler
  // at positions 10 and 11.
  EXPECT_EQ(scrambled.substr(4 + 6, 2), "##") << "first run after the leading one";
  EXPECT_EQ(unscramble(scrambled, table), text);
}

TEST(AnswerScrambler, RefusesTextsTheAppWouldNotUnscramble) {
  const auto& scrambler = AnswerScrambler::configured();
  ASSERT_EQ(scrambler.fillerLength(), 17u);
  EXPECT_FALSE(scrambler.scrambles(70));
  EXPECT_TRUE(scrambler.scrambles(71));
  EXPECT_THROW(scrambler.scramble(std::string(70, 'A')), std::invalid_argument);
}

// Scrambled where it stands, a text comes out as scramble() gives it, filler and all, at every length that
// leaves the text whole enough for it; a text the runs would cut up too much is left to scramble().
TEST(AnswerScrambler, ScramblingInPlaceGivesWhatScramblingGives) {
  const yumbora::config::AnswerFillerTable late{{60, 3}, 4, {{6, 2}, {15, 3}, {27, 2}, {40, 3}}};
  for (const auto* table : {&yumbora::config::answerFillerTable(), &late}) {
    // Both scramblers draw from this one counter, reset to 0 before each run, so their results
    // match only if scrambling in place also draws its filler in the same order as scramble().
    int next = 0;
    auto counting = [&next] { return "0123456789"[next++ % 10]; };
    AnswerScrambler copying(*table, counting);
    AnswerScrambler inPlace(*table, counting);
    std::mt19937 engine(3);
    for (std::size_t length : {71u, 72u, 88u, 99u, 100u, 101u, 150u, 4096u, 200'001u}) {
      std::string text = randomText(engine, length);
      auto place = inPlace.placeOf(length);
      if (table == &late && length < 99) {
        EXPECT_FALSE(place) << "the run from the end would fall within the head, at " << length;
        continue;
      }
      ASSERT_TRUE(place) << length;
      next = 0;
      auto expected = copying.scramble(text);
      // placeOf says where the text has to stand before the call; the "?" around it are places for
      // filler, and one left over would differ from the digit expected there.
      std::string out(length + inPlace.fillerLength(), '?');
      out.replace(*place, length, text);
      next = 0;
      inPlace.scrambleInPlace(out, length);
      EXPECT_EQ(out, expected) << "length " << length;
    }
  }
}

// Each sealed answer opens in the app's own restoration, and beneath its filler lies exactly the Base64 text of
// its cipher text, so the one-pass sealing sends what encrypting and then scrambling would. The lengths sit on
// either side of the boundaries: Base64 texts of 64 characters go unscrambled and of 88 carry the filler;
// cipher texts of 3k, 3k+1 and 3k+2 bytes end in no, two and one "="; the cipher works in pieces of 24 KiB of
// plain text, and the app restores in pieces of 16 KiB characters.
TEST(AnswerWriter, SealedAnswersRestoreAtEveryLength) {
  std::mt19937 engine(11);
  for (std::size_t plainLength :
       {0u,    15u,     16u,     31u,     32u,     47u,     48u,     63u,     64u,     79u,     80u,     200u,
        5000u, 12'287u, 12'288u, 24'575u, 24'576u, 24'577u, 24'591u, 24'592u, 49'152u, 49'153u, 330'000u}) {
    for (const std::string& plain : {std::string(plainLength, 'j'), randomText(engine, plainLength)}) {
      auto body = AnswerWriter::sealed(plain);
      const auto expected = base64Encode(wholeCipherText(plain));
      // Sealed sizes leave a gap, so size alone tells which kind a body is: 47 bytes of plain text
      // make 48 of cipher text and 64 characters, sent as they are; 48 make 64 and then 88
      // characters, and 17 of filler bring the body to 105.
      bool scrambled = body.size() >= AnswerScrambler::kScrambledMinimum;
      EXPECT_EQ(scrambled, expected.size() >= 71) << plainLength;
      // Comparing with == inside EXPECT_TRUE keeps a failure from printing texts that run to
      // hundreds of thousands of characters.
      EXPECT_TRUE((scrambled ? unscramble(body, yumbora::config::answerFillerTable()) : body) == expected)
          << "the Base64 text of the cipher text, at " << plainLength;
      EXPECT_EQ(body.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                std::string::npos)
          << plainLength;
      EXPECT_TRUE(restore(body) == plain) << plainLength;
      EXPECT_TRUE(platform::security::toText(yumbora::restoreAnswerBody(platform::security::toBytes(body))) == plain)
          << "the app's restoration, at " << plainLength;
    }
  }
}

}  // namespace protocol_tests
}  // namespace standin
