#pragma once

#include <string>

namespace yumbora {

// Installs Lumipush, the push picture extension, in the notification platform, when the build's plug-in
// and its extension process are there. In test mode it may read plain http from the embedded stand-in
// (`testOrigin`); otherwise https only.
void installPushExtension(bool testMode, const std::string& testOrigin);

}  // namespace yumbora
