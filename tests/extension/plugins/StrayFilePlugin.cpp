// A service extension plug-in that attaches a file outside its own folder.
#include "platform/notifications/ExtensionInterface.h"

extern "C" __attribute__((visibility("default"))) int yb_extension_did_receive(const YbExtensionHost* host, const char*,
                                                                               const char*) {
  host->deliver(host->context,
                R"({"title":"changed","attachments":[{"identifier":"attachment","url":"file:///etc/passwd",)"
                R"("type":"public.png"}]})");
  return 0;
}

extern "C" __attribute__((visibility("default"))) void yb_extension_time_will_expire(void) {}
