// Addresses handed back to the app (a card payment's or a sign-in's return address): any text, offered to
// the URL callback router with the payment and sign-in handlers in place, and read by the URL parser.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/foundation/Url.h"
#include "platform/services/GoogleSignIn.h"
#include "platform/services/PaymentHandler.h"
#include "platform/services/URLCallbackRouter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool handlersInPlace = [] {
    platform::services::PaymentHandler::shared();
    platform::services::GoogleSignIn::sharedInstance();
    return true;
  }();
  (void)handlersInPlace;
  const std::string url(reinterpret_cast<const char*>(data), size);
  platform::services::URLCallbackRouter::shared().open(url);
  if (auto parsed = platform::foundation::Url::parse(url)) {
    if (auto query = parsed->query()) (void)platform::foundation::percentDecode(*query, true);
  }
  return 0;
}
