#pragma once

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"

namespace yumbora {

// Screens attach it right after a full-screen cover, bound to the cover's own flag:
// `.transaction(disableAnimationsTransaction(flag))`. While the flag is true, changes passing through the view
// (the cover's presentation among them) run with animations disabled and a 0.1-second linear animation; while
// it is false their transaction is left as it was. The flag is read anew for every transaction.
platform::ui::TransactionRule disableAnimationsTransaction(platform::ui::Binding<bool> isPresented);

}  // namespace yumbora
