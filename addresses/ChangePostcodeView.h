#pragma once

#include <string>

#include "addresses/SearchPostcodeViewModel.h"
#include "platform/ui/UI.h"

namespace yumbora {

// "Change PostCode": a typed postcode, checked for emptiness and then looked up and chosen as the postcode
// search does (the screen goes back once it is); "Use my Current Location" fills the field with the located
// postcode.
struct ChangePostcodeView : platform::ui::View<ChangePostcodeView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::Environment<platform::ui::DismissAction> dismiss{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::State<std::string> postcodeText{""};
  platform::ui::State<std::string> postCodeString{""};
  platform::ui::State<std::string> errorMessage{""};
  platform::ui::State<bool> presentAlertView{false};
  platform::ui::StateObject<SearchPostcodeViewModel> viewModel;

  platform::ui::AnyView body() const;

  void change() const;
  void useCurrentLocation() const;
};

inline constexpr const char* kEnterPostCode = "Enter Post Code";

}  // namespace yumbora
