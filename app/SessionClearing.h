#pragma once

namespace yumbora {

// Ends the signed-in session on the device, as a sign-out and an accepted account deletion both do: the Google
// client signs out; "is_login" and "is_sociallogin" become false; the customer id, the stored user, the chosen
// card, payment mode and address, the checkout record, both session tokens and the remembered e-mail and
// password are removed; the server basket is fetched again at the next sign-in; the shared user holder is let
// go and the icon's badge goes to 0. The basket kept on the device stays. Runs on the main queue.
void clearSignedInSession();

}  // namespace yumbora
