// A service extension plug-in that crashes on its first push.
#include <csignal>

#include "platform/notifications/ExtensionInterface.h"

extern "C" __attribute__((visibility("default"))) int yb_extension_did_receive(const YbExtensionHost*, const char*,
                                                                               const char*) {
  std::raise(SIGSEGV);
  return 0;
}

extern "C" __attribute__((visibility("default"))) void yb_extension_time_will_expire(void) {}
