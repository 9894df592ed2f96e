/*
 * Checks the way back from a received answer body to its JSON: filler runs are cut out at fixed
 * places, then the remaining Base64 is decrypted. The helpers build bodies the other way round,
 * encrypting a JSON text with the configured answer key and IV and then inserting filler, so the
 * result can be compared with the text that went in. The first tests cover the filler by itself,
 * with positions counted in characters, and the later ones the whole restoration, including bodies
 * that are damaged, cut short or not UTF-8. Generators have fixed seeds, so a failing text comes
 * up again on the next run.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "config/BuildConfig.h"
#include "network/APIManager.h"
#include "network/AnswerFillerRuns.h"
#include "network/AnswerRestoration.h"
#include "network/EasyAES.h"
#include "platform/foundation/Text.h"
#include "platform/security/Base64.h"
#include "service/AnswerScrambler.h"

namespace yumbora {
namespace answer_restoration_tests {

namespace text = platform::foundation::text;
using platform::security::Bytes;

// All 64 characters take one byte, so byte and character positions agree in texts made from them.
// The padding sign is left out.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The result only looks like Base64: its length need not be a multiple of four, which is enough
// for tests that move text around without decoding it.
std::string randomBase64(std::mt19937& random, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length; ++i) out += kAlphabet[random() % kAlphabet.size()];
  return out;
}

std::string encryptForAnswer(std::string_view plain) {
  return *EasyAES(config::answerKey(), 256, config::answerIV()).encrypt(std::string(plain));
}

Bytes bytes(std::string_view value) { return platform::security::toBytes(value); }
std::string asText(const Bytes& value) { return platform::security::toText(value); }

TEST(AnswerFillerRunsTest, ScrambleThenUnscrambleGivesRandomTextsBack) {
  std::mt19937 random(42);
  for (int round = 0; round < 300; ++round) {
    // Lengths run from 71 to 470. Texts under 88 characters are not unscrambled, so even the
    // shortest must reach 88 once the filler is in; otherwise it would come back with the filler
    // still inside.
    const std::size_t length = 71 + random() % 400;
    const std::string plain = randomBase64(random, length);
    const std::string filler = randomBase64(random, answerFillerCharacterCount());
    const std::string scrambled = scrambleAnswerText(plain, filler);
    ASSERT_EQ(scrambled.size(), plain.size() + answerFillerCharacterCount());
    ASSERT_EQ(APIManager::unscrambleAnswerText(scrambled), plain) << plain;
  }
}

TEST(AnswerFillerRunsTest, UndoesTheServiceScrambler) {
  std::mt19937 random(11);
  const auto& scrambler = standin::AnswerScrambler::configured();
  for (std::size_t length = 71; length < 300; length += 7) {
    const std::string plain = randomBase64(random, length);
    EXPECT_EQ(unscrambleAnswerText(scrambler.scramble(plain)), plain) << length;
  }
}

TEST(AnswerFillerRunsTest, RemovesExactlyTheRunsAtTheTablePlaces) {
  // Filler of one letter that the plain text never holds shows where each run went.
  const std::string plain(100, 'a');
  const std::string scrambled = scrambleAnswerText(plain, std::string(answerFillerCharacterCount(), '#'));
  const auto& table = APIManager::answerFillerRuns();
  EXPECT_EQ(scrambled.substr(0, static_cast<std::size_t>(table.leadingLength)),
            std::string(static_cast<std::size_t>(table.leadingLength), '#'));
  // The distance is counted from the end with the last character as 1, and it names the run's last
  // character, hence the + 1. As an illustration, with 120 characters, a distance of 5 and a
  // length of 3, the run starts at 120 - 5 - 3 + 1 = 113 and ends at 115, which is the fifth
  // character from the end.
  const std::size_t endRunStart = scrambled.size() - static_cast<std::size_t>(table.fromEnd.distance) -
                                  static_cast<std::size_t>(table.fromEnd.length) + 1;
  EXPECT_EQ(scrambled.substr(endRunStart, static_cast<std::size_t>(table.fromEnd.length)),
            std::string(static_cast<std::size_t>(table.fromEnd.length), '#'));
  // Counting over the whole text also covers the runs not checked one by one above: none may be
  // missing or cut short.
  EXPECT_EQ(std::count(scrambled.begin(), scrambled.end(), '#'), static_cast<long>(answerFillerCharacterCount()));
  EXPECT_EQ(unscrambleAnswerText(scrambled), plain);
}

TEST(AnswerFillerRunsTest, OnlyTextsOfEightyEightCharactersOrMoreAreUnscrambled) {
  std::mt19937 random(1);
  const std::string short87 = randomBase64(random, 87);
  EXPECT_EQ(unscrambleAnswerText(short87), short87);
  const std::string long88 = randomBase64(random, 88);
  // No filler was ever put into this text, yet it still shrinks. Removal goes by length and
  // position alone and cannot tell filler from text, so the sender must scramble exactly those
  // bodies that will reach 88 characters.
  EXPECT_EQ(unscrambleAnswerText(long88).size(), 88 - answerFillerCharacterCount());
}

TEST(AnswerFillerRunsTest, PositionsCountCharactersNotBytes) {
  // 87 two-byte characters are 174 bytes but still too short to unscramble.
  std::string accented;
  for (int i = 0; i < 87; ++i) accented += "\xC3\xA9";
  EXPECT_EQ(unscrambleAnswerText(accented), accented);

  // A CR LF pair is one character, so 87 pairs and nothing else stay as they are.
  std::string lines;
  for (int i = 0; i < 87; ++i) lines += "\r\n";
  EXPECT_EQ(unscrambleAnswerText(lines), lines);

  // Multi-byte filler and text are cut at character boundaries.
  std::mt19937 random(3);
  std::string plain;
  // Every third character is a four-byte one, so the 90 characters take 30 × 4 + 60 = 180 bytes,
  // and cutting by byte offsets would split some of them.
  for (int i = 0; i < 90; ++i)
    plain += (i % 3 == 0) ? std::string("\xF0\x9F\x8D\x95") : std::string(1, kAlphabet[random() % 64]);
  std::string filler;
  // Both kinds of filler take two bytes but count as one character, so the filler still has
  // exactly the number of characters the runs need.
  for (std::size_t i = 0; i < answerFillerCharacterCount(); ++i) filler += i % 2 ? "\xC3\xA9" : "\r\n";
  const std::string scrambled = scrambleAnswerText(plain, filler);
  EXPECT_EQ(text::characterCount(scrambled), text::characterCount(plain) + answerFillerCharacterCount());
  EXPECT_EQ(unscrambleAnswerText(scrambled), plain);
}

// The spans a one-byte-per-character text keeps are exactly what removing the runs character by character
// keeps, at every length around and past the threshold.
TEST(AnswerFillerRunsTest, KeptSpansMatchTheRemovalByCharacters) {
  std::mt19937 random(11);
  for (std::size_t length = 0; length < 400; ++length) {
    const std::string text = randomBase64(random, length);
    std::string kept;
    std::size_t previousEnd = 0;
    // Spans are half-open, never empty and in ascending order without overlap, so joining them in
    // turn gives the kept text. Below 88 characters they must add up to the whole text.
    for (const auto& span : unscrambledSpans(length)) {
      ASSERT_LE(previousEnd, span.begin) << length;
      ASSERT_LT(span.begin, span.end) << length;
      kept += text.substr(span.begin, span.end - span.begin);
      previousEnd = span.end;
    }
    EXPECT_EQ(kept, unscrambleAnswerText(text)) << length;
  }
}

// The value is changed in place and the count is in characters: dropping 1 from two accented
// letters and an x removes two bytes. A count equal to the length leaves an empty text.
TEST(AnswerFillerRunsTest, DropFirstCharacters) {
  struct Case {
    const char* input;
    std::size_t count;
    const char* expected;
  };
  const Case cases[] = {
      {"12/34", 0, "12/34"}, {"12/34", 2, "/34"}, {"12/34", 5, ""}, {"\xC3\xA9\xC3\xA9x", 1, "\xC3\xA9x"}, {"", 0, ""},
  };
  for (const auto& c : cases) {
    std::string value = c.input;
    dropFirstCharacters(value, c.count);
    EXPECT_EQ(value, c.expected) << c.input << " " << c.count;
  }
}

TEST(AnswerRestorationTest, RestoresShortAndLongAnswers) {
  struct Case {
    const char* what;
    std::string json;
  };
  const Case cases[] = {
      {"unscrambled, under 88 characters", R"({"message":"ok","data":[1,2]})"},
      {"scrambled",
       R"({"message":"ok","data":{"restaurants":[{"id":1,"name":"Luigi's"},{"id":2,"name":"Kebab King"}]}})"},
      {"multi-byte plain text", "{\"name\":\"Caf\xC3\xA9 \xF0\x9F\x8D\x95\"}"},
  };
  std::mt19937 random(5);
  for (const auto& c : cases) {
    std::string body = encryptForAnswer(c.json);
    // The choice depends on the size the body would have with its filler, not on its present size.
    // A body that stayed under the minimum even then would be taken as unscrambled, and the filler
    // would remain in the Base64.
    if (body.size() + answerFillerCharacterCount() >= kScrambledAnswerMinimumLength) {
      body = scrambleAnswerText(body, randomBase64(random, answerFillerCharacterCount()));
      ASSERT_GE(body.size(), 88u);
    } else {
      ASSERT_LT(body.size(), 88u);
    }
    EXPECT_EQ(asText(restoreAnswerBody(bytes(body))), c.json) << c.what;
  }
  // Filler of other characters is removed character by character.
  const std::string json = R"({"message":"ok","data":{"restaurants":[{"id":1,"name":"Luigi's"}]}})";
  std::string filler;
  for (std::size_t i = 0; i < answerFillerCharacterCount(); ++i) filler += i % 2 ? "\xC3\xA9" : "\r\n";
  EXPECT_EQ(asText(restoreAnswerBody(bytes(scrambleAnswerText(encryptForAnswer(json), filler)))), json);
}

TEST(AnswerRestorationTest, BodiesThatDoNotDecryptBecomeEmpty) {
  std::mt19937 random(9);
  // Failure is reported as an empty body, not as an error. The fourth case is a proper answer with
  // one "=" too many, which is enough to spoil its Base64 length.
  const std::string cases[] = {
      R"({"message":"plain JSON sent by mistake"})",
      "",
      randomBase64(random, 88),
      encryptForAnswer("{}") + "=",
      "not base64 at all, but long enough to be unscrambled first............................",
  };
  for (const auto& body : cases) EXPECT_TRUE(restoreAnswerBody(bytes(body)).empty()) << body;
}

TEST(AnswerRestorationTest, BodyThatIsNotUtf8IsLeftAsItCame) {
  // 0xFF can never occur in UTF-8, and the final 0xC3 announces a second byte that does not
  // follow. Such a body is returned byte for byte, whereas a readable one that fails to decrypt
  // becomes empty.
  const Bytes body{0xFF, 0xFE, '{', '}', 0xC3};
  EXPECT_EQ(restoreAnswerBody(body), body);
}

// The body the stand-in service sends for `json`.
std::string serviceBody(std::string_view json) {
  const auto& scrambler = standin::AnswerScrambler::configured();
  const std::string base64 = encryptForAnswer(json);
  // The scrambler itself decides by the Base64 length; bodies it does not scramble go out as bare
  // Base64.
  return scrambler.scrambles(base64.size()) ? scrambler.scramble(base64) : base64;
}

// A JSON text of `length` bytes (8 or more).
std::string jsonOfLength(std::size_t length) {
  std::string json = R"({"t":")";
  // The opening takes 6 bytes and the closing 2, so the loop stops at length - 2. A length of 8
  // adds no letter, and a length of 10 gives {"t":"AH"}. Steps of 7 modulo 62 pass through all
  // letters and digits before repeating, so neighbouring stretches differ and a misplaced piece
  // would show.
  for (std::size_t i = 0; json.size() + 2 < length; ++i) json += kAlphabet[(i * 7) % 62];
  return json + R"("})";
}

// Bodies of every length around the unscrambling threshold, and long ones of several pieces.
TEST(AnswerRestorationTest, RestoresAnswersOfEveryLength) {
  std::vector<std::size_t> lengths;
  // The unbroken range meets every remainder modulo 16 and modulo 3, and so every position of the
  // text's end within an AES block and a Base64 group.
  for (std::size_t length = 8; length <= 700; ++length) lengths.push_back(length);
  for (std::size_t length : {12'000u, 12'288u, 12'289u, 24'577u, 65'536u, 300'001u}) lengths.push_back(length);
  for (std::size_t length : lengths) {
    const std::string json = jsonOfLength(length);
    EXPECT_EQ(asText(restoreAnswerBody(bytes(serviceBody(json)))), json) << length;
  }
}

// A long body spoilt in one place gets what the same fault gets in a short one.
TEST(AnswerRestorationTest, LongBodiesWithAFault) {
  const std::string json = jsonOfLength(40'000);
  const std::string body = serviceBody(json);
  // The spans tell which bytes of the scrambled body survive the removal. A fault placed in filler
  // would be cut out with it and prove nothing, so the faults below are set at the edges of these
  // spans.
  const auto spans = unscrambledSpans(body.size());
  ASSERT_GE(spans.size(), 2u);
  // Works on a fresh copy, so the cases do not add up. One byte is replaced, but the replacement
  // may be longer, as with the two-byte character.
  auto withAt = [&](std::size_t at, std::string_view replacement) {
    std::string spoilt = body;
    spoilt.replace(at, 1, replacement);
    return spoilt;
  };
  const std::size_t middle = body.size() / 2;
  std::string otherFiller;
  // A lone return counts as one character only while no line feed follows it; here an accented
  // letter or Base64 text comes next.
  for (std::size_t i = 0; i < answerFillerCharacterCount(); ++i) otherFiller += i % 3 ? "\xC3\xA9" : "\r";

  enum class Result { Json, Empty, AsItCame };
  struct Case {
    std::string what;
    std::string body;
    Result result;
  };
  // Adding or dropping a character at the end also moves the run whose place is counted from the
  // end, so the wrong characters are cut besides the Base64 being damaged.
  std::vector<Case> cases = {
      {"padding inside the text", withAt(middle, "="), Result::Empty},
      {"a line break at the end", body + "\n", Result::Empty},
      {"the last character missing", body.substr(0, body.size() - 1), Result::Empty},
      {"cut off after the first half", body.substr(0, middle), Result::Empty},
      {"cut off before the last block", body.substr(0, body.size() - 24), Result::Empty},
      {"a byte that is not UTF-8", withAt(middle, "\xFF"), Result::AsItCame},
      {"a two-byte character inside the text", withAt(middle, "\xC3\xA9"), Result::Empty},
      {"filler of two-byte characters and returns", scrambleAnswerText(encryptForAnswer(json), otherFiller),
       Result::Json},
  };
  // Characters OpenSSL's decoder skips or stops at, at the ends of every kept span.
  for (const auto& span : spans) {
    // The end of a span is exclusive, so its last kept character is at end - 1.
    for (std::size_t at : {span.begin, span.end - 1}) {
      for (std::string_view character : {" ", "\n", "\t", "-"}) {
        cases.push_back(
            {"a " + std::string(character) + " at " + std::to_string(at), withAt(at, character), Result::Empty});
      }
    }
  }
  for (const auto& c : cases) {
    const Bytes restored = restoreAnswerBody(bytes(c.body));
    switch (c.result) {
      case Result::Json:
        EXPECT_EQ(asText(restored), json) << c.what;
        break;
      case Result::Empty:
        EXPECT_TRUE(restored.empty()) << c.what;
        break;
      case Result::AsItCame:
        EXPECT_EQ(asText(restored), c.body) << c.what;
        break;
    }
  }
}

}  // namespace answer_restoration_tests
}  // namespace yumbora
