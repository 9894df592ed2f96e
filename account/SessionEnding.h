#pragma once

#include <functional>

#include "app/SessionClearing.h"

namespace yumbora {

// Signs out: asks the service to end the session ("users/logout"), with the tokens the request carries, and
// clears the session on the device at once, whether or not the service can be reached. `done` runs on the
// main queue once the service answered (or could not be asked).
void signOut(std::function<void()> done = {});

// Lets the end of a session reach the platform: the application icon's badge and the Google client's sign-out.
void installSessionHooks();

}  // namespace yumbora
