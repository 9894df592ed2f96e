#pragma once

#include "app/Page.h"

namespace yumbora {

// The root page of the navigation stack, chosen afresh from the stored flags at every drawing: sign-in on a
// forced logout or when signed out, then the onboarding, the postcode entry, the postcode search while no
// readable address is chosen, else the tab shell.
Page chooseRootPage(bool isForceLogout);

// Where a diner goes once signed in (or past sign-in): the same choice without the sign-in step, so a diner
// whose chosen address was cleared at sign-out is asked for a postcode before the tab shell.
Page pageAfterSignIn();

}  // namespace yumbora
