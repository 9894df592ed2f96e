#pragma once

#include <functional>

namespace yumbora {

// Ends the signed-in session on the device, as a sign-out and an accepted account deletion both do: the Google
// client signs out; "is_login" and "is_sociallogin" become false; the customer id, the stored user, the chosen
// card, payment mode and address, the checkout record, both session tokens and the remembered e-mail and
// password are removed; the server basket is fetched again at the next sign-in; the shared user holder is let
// go and the icon's badge goes to 0. The basket kept on the device stays. Runs on the main queue.
void clearSignedInSession();

// Signs out: asks the service to end the session ("users/logout"), with the tokens the request carries, and
// clears the session on the device at once, whether or not the service can be reached. `done` runs on the
// main queue once the service answered (or could not be asked).
void signOut(std::function<void()> done = {});

// Lets the end of a session reach the platform: the application icon's badge and the Google client's sign-out.
void installSessionHooks();

}  // namespace yumbora
