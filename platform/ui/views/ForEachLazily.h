#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/ui/core/AnyView.h"

namespace platform::ui {

// One row per index in [0, count) of a lazy stack, named by `id(index)`. Until the stack builds a row it holds
// only its index, and `build(index)` makes the row's view each time the row is built, so a list of hundreds of
// records keeps no view of the rows far from the visible part. `build` runs when the stack builds, so it reads
// what it shows from where that lives (a view model) rather than from a copy it holds.
AnyView ForEachLazily(std::size_t count, const std::function<std::string(std::size_t)>& id,
                      std::function<AnyView(std::size_t)> build);

}  // namespace platform::ui
