#pragma once

#include <functional>
#include <string>

#include "models/ListingRecords.h"
#include "platform/ui/core/AnyView.h"

namespace yumbora {

// One cuisine chip: its picture over its name, filled when selected. The caller keeps the selection.
struct CuisinesRowView : platform::ui::View<CuisinesRowView> {
  CuisineModel items;
  bool isSelected = false;
  std::function<void()> onTapped{};
  // Where the chip is shown, for automation ("cuisine.chip.", "picker.chip.").
  std::string identifierPrefix = "cuisine.chip.";

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
