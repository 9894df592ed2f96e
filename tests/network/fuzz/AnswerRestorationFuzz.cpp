// Answer restoration and JSON parsing, as the response handlers run them, over
// any bytes: the raw body, and the body read as a scrambled answer text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "network/AnswerFillerRuns.h"
#include "network/AnswerRestoration.h"
#include "network/DictionaryHelpers.h"
#include "network/LogRedaction.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::security::Bytes body(data, data + size);
  auto restored = yumbora::restoreAnswerBody(body);
  const std::string text = platform::security::toText(restored);
  auto parsed = platform::foundation::parseJson(text, {.allowFragments = false});
  if (parsed) {
    (void)yumbora::stringValue(*parsed.value, "message");
    (void)yumbora::withholdSecrets(*parsed.value);
  }
  (void)yumbora::withholdSecretsInBody(platform::security::toText(body));

  const std::string raw = platform::security::toText(body);
  if (platform::foundation::text::isValidUTF8(raw)) {
    std::string unscrambled = yumbora::unscrambleAnswerText(raw);
    if (platform::foundation::text::characterCount(raw) >= yumbora::kScrambledAnswerMinimumLength &&
        unscrambled.size() > raw.size()) {
      __builtin_trap();
    }
  }
  (void)platform::foundation::parseJson(raw, {.allowFragments = false});
  return 0;
}
