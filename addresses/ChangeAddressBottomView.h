#pragma once

#include <memory>
#include <string>

#include "account/ProfileViewModels.h"
#include "addresses/AddressScreenParts.h"
#include "addresses/SearchPostcodeViewModel.h"
#include "platform/ui/UI.h"

namespace yumbora {

// Told of the delivery address chosen in the change-address sheet, just before it closes.
class ChangeAddressBottomViewDelegate {
public:
  virtual ~ChangeAddressBottomViewDelegate() = default;
  virtual void didChangeAddress(const std::shared_ptr<AddressModel>& address) = 0;
};

// The home screen's sheet for changing the delivery address: a typed postcode, the current location, or one of
// a signed-in diner's saved addresses; "New Address" opens the address form.
struct ChangeAddressBottomView : platform::ui::View<ChangeAddressBottomView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  std::shared_ptr<ChangeAddressBottomViewDelegate> delegate;
  platform::ui::StateObject<ProfileViewModels> profileVM;
  platform::ui::StateObject<SearchPostcodeViewModel> viewModel;
  platform::ui::State<std::string> searchAddressText{""};
  platform::ui::State<std::string> currentAdddress;
  platform::ui::State<bool> isFirstCallApi{true};
  platform::ui::State<bool> addAddressSheet{false};
  platform::ui::State<AlertTypes> alertType{AlertTypes::normal};

  ChangeAddressBottomView(std::shared_ptr<ChangeAddressBottomViewDelegate> delegate, std::string currentAdddress)
      : delegate(std::move(delegate)), currentAdddress(std::move(currentAdddress)) {}

  platform::ui::AnyView body() const;

  void appeared() const;
  void lookUpPostcode() const;
  void useCurrentLocation() const;
  void chooseSaved(const std::shared_ptr<AddressModel>& address) const;
};

inline constexpr const char* kPleaseEnterDeliveryAddress = "Please enter delivery address.";

}  // namespace yumbora
