#pragma once

#include <memory>
#include <string>
#include <vector>

#include "addresses/AddressViewModel.h"
#include "platform/ui/UI.h"

namespace yumbora {

// Told of an address the form saved, as the service returned it.
class AddAddressViewDelegate {
public:
  virtual ~AddAddressViewDelegate() = default;
  virtual void didSaveAddress(const std::shared_ptr<AddressModel>& address) = 0;
};

// The sheet that adds an address to the address book or edits a saved one: postcode with a lookup that fills
// the street, house number or name, address line, and a title chip (Home, Work, Other).
struct AddAddressView : platform::ui::View<AddAddressView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  std::shared_ptr<AddAddressViewDelegate> delegate;
  std::shared_ptr<AddressModel> address;
  bool isEdit = false;
  // A form opened from the checkout's picker: a save asks the basket's restaurant's delivery check.
  std::optional<std::int64_t> checkoutRestaurantId;

  platform::ui::StateObject<AddressViewModel> addressVM;
  platform::ui::State<std::vector<std::string>> arraddressTitle{{"Home", "Work", "Other"}};
  platform::ui::State<std::string> addressTextF{""};
  platform::ui::State<std::string> postCodeText{""};
  platform::ui::State<std::string> houseNo{""};
  platform::ui::State<std::string> selectedAddressTitle{"Home"};
  platform::ui::State<std::string> currentAdddress{""};
  platform::ui::State<std::string> currentPostCodeText{""};

  AddAddressView(std::shared_ptr<AddAddressViewDelegate> delegate, std::shared_ptr<AddressModel> address, bool isEdit)
      : delegate(std::move(delegate)), address(std::move(address)), isEdit(isEdit) {}

  platform::ui::AnyView body() const;

  void appeared() const;
  void searchPostcode() const;
  void save() const;
};

}  // namespace yumbora
