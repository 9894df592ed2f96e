// A service extension plug-in that never answers, not even when its time runs out.
#include <unistd.h>

#include "platform/notifications/ExtensionInterface.h"

extern "C" __attribute__((visibility("default"))) int yb_extension_did_receive(const YbExtensionHost*, const char*,
                                                                               const char*) {
  for (;;) ::pause();
}

extern "C" __attribute__((visibility("default"))) void yb_extension_time_will_expire(void) {
  for (;;) ::pause();
}
