// A push's user information, as the service or anyone who learns a device token can send it: parsed as
// the push channel parses it, then routed as a push shown in front and as a tapped one.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/PushRouting.h"
#include "platform/foundation/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parsed = platform::foundation::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed) return 0;
  const auto& userInfo = *parsed.value;
  (void)yumbora::resolvePushRouting(userInfo);
  yumbora::routeForegroundPush(userInfo);
  yumbora::routePushTap(userInfo);
  return 0;
}
