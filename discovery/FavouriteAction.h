#pragma once

#include <cstdint>
#include <memory>

#include "discovery/HomeViewModel.h"
#include "platform/ui/state/State.h"

namespace yumbora {

// A heart tapped on a restaurant card: signed out, it asks for sign-in (and sends nothing); signed in, it
// removes a favourite or adds one, by whether the restaurant's id is a favourite now.
void favouriteTapped(HomeViewModel& model, std::int64_t restaurantId, const platform::ui::State<bool>& isLogingView);

}  // namespace yumbora
