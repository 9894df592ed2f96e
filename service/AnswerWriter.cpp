#include "service/AnswerWriter.h"

#include <httplib.h>

#include "service/AnswerCipher.h"
#include "service/AnswerScrambler.h"

namespace standin {

std::string AnswerWriter::sealed(std::string_view plain) {
  std::string text = AnswerCipher::configured().encrypt(plain);
  const auto& scrambler = AnswerScrambler::configured();
  if (scrambler.scrambles(text.size())) return scrambler.scramble(text);
  return text;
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

void AnswerWriter::write(const Answer& answer, const std::optional<TokenPair>& tokens, httplib::Response& response) {
  response.status = answer.status;
  if (tokens) writeTokens(*tokens, response);
  if (answer.retryAfterSeconds > 0) response.set_header("Retry-After", std::to_string(answer.retryAfterSeconds));
  if (answer.status == 200)
    writeSealed(answer.text ? sealed(*answer.text) : sealed(answer.body.dump()), response);
  else
    response.set_content(answer.body.dump(), "application/json");
}

}  // namespace standin
