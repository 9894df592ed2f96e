/*
 * Turns an Answer into an HTTP response. write() sets the status and headers, then sends a 200
 * body through sealed() and writeSealed(), and any other status as plain JSON. sealed() works out
 * the encoded length first, so that cipher text and filler can share one buffer.
 */
#include "service/AnswerWriter.h"

#include <httplib.h>

#include "service/AnswerCipher.h"
#include "service/AnswerScrambler.h"

namespace standin {

// The cipher's Base64 text is written where the scrambled answer holds it, and the runs go in around it: the
// answer is written once, not encoded and then copied into its scrambled form.
std::string AnswerWriter::sealed(std::string_view plain) {
  const auto& cipher = AnswerCipher::configured();
  const auto& scrambler = AnswerScrambler::configured();
  const auto length = AnswerCipher::encodedLength(plain.size());
  auto place = scrambler.placeOf(length);
  if (!place) {
    auto text = cipher.encrypt(plain);
    // scramble() throws on a text that is too short, so the length is tested first and a short
    // text goes out as the cipher gave it.
    return scrambler.scrambles(text.size()) ? scrambler.scramble(text) : text;
  }
  std::string out(length + scrambler.fillerLength(), '\0');
  // The cipher text has to stand at this place before scrambleInPlace() runs, which puts the
  // filler around it.
  cipher.encryptInto(plain, out.data() + *place);
  scrambler.scrambleInPlace(out, length);
  return out;
}

void AnswerWriter::writeTokens(const TokenPair& tokens, httplib::Response& response) {
  response.set_header("x-token", tokens.token);
  response.set_header("x-refresh-token", tokens.refreshToken);
}

void AnswerWriter::writeSealed(std::string sealed, httplib::Response& response) {
  response.status = 200;
  response.body = std::move(sealed);
  response.set_header("Content-Type", "text/plain");
}

void AnswerWriter::writeSealed(const std::shared_ptr<const std::string>& sealed, httplib::Response& response) {
  writeSealed(std::string(*sealed), response);
}

void AnswerWriter::write(const Answer& answer, const std::optional<TokenPair>& tokens, httplib::Response& response) {
  response.status = answer.status;
  if (tokens) writeTokens(*tokens, response);
  if (answer.retryAfterSeconds > 0) response.set_header("Retry-After", std::to_string(answer.retryAfterSeconds));
  // When `text` is set it is sealed in place of `body`; other statuses send `body` alone.
  if (answer.status == 200)
    writeSealed(answer.text ? sealed(*answer.text) : sealed(answer.body.dump()), response);
  else
    response.set_content(answer.body.dump(), "application/json");
}

}  // namespace standin
