#pragma once

#include <string>

#include "platform/ui/UI.h"

namespace yumbora {

// The number to dial for a restaurant's telephone text: its digits and "+" only; empty when none.
std::string dialableNumber(const std::string& phone);

// Asks about allergies and offers to call the restaurant before ordering.
struct AllergiesInfoSheetView : platform::ui::View<AllergiesInfoSheetView> {
  explicit AllergiesInfoSheetView(std::string number) : storeNumber(std::move(number)) {}

  platform::ui::Environment<platform::ui::DismissAction> present{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::Environment<platform::ui::OpenURLAction> openURL{&platform::ui::EnvironmentValues::openURL};
  std::string storeNumber;
  platform::ui::State<std::string> callProblem{""};

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
