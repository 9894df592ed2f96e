#pragma once

#include <memory>
#include <string>

#include "account/ProfileViewModels.h"
#include "addresses/AddressScreenParts.h"
#include "addresses/AddressViewModel.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The diner's address book: the located address, the saved addresses (a tap makes one the delivery address and
// offers Edit and Delete) and "New Address".
struct MyAddressView : platform::ui::View<MyAddressView> {
  platform::ui::Environment<platform::ui::DismissAction> dismiss{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<AddressViewModel> addressVM;
  platform::ui::StateObject<ProfileViewModels> profileVM;
  platform::ui::State<bool> addAddressSheet{false};
  platform::ui::State<bool> presentPopupView{false};
  platform::ui::State<std::string> popupIcon{"ic_delete"};
  platform::ui::State<bool> isEdit{false};
  platform::ui::State<std::string> currentAdddress{""};
  platform::ui::State<AlertTypes> alertType{AlertTypes::normal};

  platform::ui::AnyView body() const;

  void loadAddresses() const;
  void selectAddress(const std::shared_ptr<AddressModel>& address) const;
  void editAddress() const;
  void addNewAddress() const;
  void deleteSelectedAddress() const;
  void currentLocationTapped() const;
};

}  // namespace yumbora
