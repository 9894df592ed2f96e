#include "network/AnswerRestoration.h"

#include <string>

#include "config/BuildConfig.h"
#include "network/AnswerFillerRuns.h"
#include "network/EasyAES.h"
#include "platform/foundation/Text.h"

namespace yumbora {

platform::security::Bytes restoreAnswerBody(platform::security::Bytes body) {
  std::string text = platform::security::toText(body);
  if (!platform::foundation::text::isValidUTF8(text)) return body;
  // unscrambleAnswerText leaves texts under the threshold unchanged.
  if (text.size() >= kScrambledAnswerMinimumLength) text = unscrambleAnswerText(text);
  EasyAES aes(config::answerKey(), 256, config::answerIV());
  auto plain = aes.decryptData(platform::security::bytesOf(text));
  return plain ? std::move(*plain) : platform::security::Bytes{};
}

}  // namespace yumbora
