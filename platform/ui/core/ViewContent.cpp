/*
 * Default body for content that overrides none.
 */
#include "platform/ui/core/ViewContent.h"

#include "platform/ui/core/AnyView.h"

namespace platform::ui {

// Needs AnyView complete; the header only forward-declares it.
AnyView ViewContent::body() const { return AnyView(); }

}  // namespace platform::ui
