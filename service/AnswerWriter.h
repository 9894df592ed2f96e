#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "service/Answer.h"

namespace httplib {
struct Response;
}

namespace standin {

// Puts an answer on the wire as the app reads it: a 200 body is the Base64
// text of its AES cipher text, scrambled when long enough; other statuses are
// plain JSON. Session tokens go in "x-token" and "x-refresh-token".
class AnswerWriter {
public:
  static void write(const Answer& answer, const std::optional<TokenPair>& tokens, httplib::Response& response);

  // The 200 body text for `plain` (usually JSON text).
  static std::string sealed(std::string_view plain);
  static void writeTokens(const TokenPair& tokens, httplib::Response& response);
  // A 200 with the sealed body, moved in rather than copied.
  static void writeSealed(std::string sealed, httplib::Response& response);
  // A 200 with a sealed body that is kept (and may be sent to several at once): the HTTP layer's answer holds
  // its own copy, as the layer writes an answer only from its own body.
  static void writeSealed(const std::shared_ptr<const std::string>& sealed, httplib::Response& response);
};

}  // namespace standin
