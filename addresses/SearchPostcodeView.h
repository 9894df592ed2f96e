#pragma once

#include <optional>
#include <string>

#include "addresses/SearchPostcodeViewModel.h"
#include "app/Coordinator.h"
#include "platform/ui/UI.h"

namespace yumbora {

// Where the diner says where to look for restaurants: a typed postcode, or the current location. Either way it
// ends on the four-tab shell. Needs a Coordinator in its environment.
struct SearchPostcodeView : platform::ui::View<SearchPostcodeView> {
  platform::ui::Environment<platform::ui::DismissAction> dismiss{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::EnvironmentObject<Coordinator> coordinators;
  platform::ui::State<std::string> postCode{""};
  platform::ui::StateObject<SearchPostcodeViewModel> viewModel;

  platform::ui::AnyView body() const;

  void searchPostcode() const;
  void confirmPostcode() const;
  void onPostcodeFound(std::optional<std::string> message, bool success) const;
  void useCurrentLocation() const;
  void onLocationFetched() const;
  void onLocationPostcodeFound(bool success, const std::string& message) const;
};

inline constexpr const char* kPleaseEnterPostCode = "Please enter post code";

}  // namespace yumbora
