#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/ProfileViewModels.h"
#include "models/AddressRecords.h"
#include "platform/ui/UI.h"

namespace yumbora {

// Told of the delivery address the diner chose (or has just added) in the picker.
class DeliveryAddressViewDelegate {
public:
  virtual ~DeliveryAddressViewDelegate() = default;
  virtual void didSelectDeliveryAddress(const std::shared_ptr<AddressModel>& address) = 0;
};

// The saved addresses filtered by postcode: those whose zipcode, without spaces, contains the search text without
// spaces (any letter case); every address when the search text is only spaces.
std::vector<std::shared_ptr<AddressModel>> filteredAddresses(const std::vector<std::shared_ptr<AddressModel>>& list,
                                                             const std::string& searchText);

// Where the diner chooses the delivery address of an order. In checkout mode the saved addresses are split into
// those the basket's restaurant delivers to (selectable) and the others ("Not deliverable location").
struct DeliveryAddressView : platform::ui::View<DeliveryAddressView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  std::shared_ptr<DeliveryAddressViewDelegate> delegate;
  platform::ui::StateObject<ProfileViewModels> profileVM;
  platform::ui::State<std::shared_ptr<AddressModel>> selectionAddress;
  platform::ui::State<std::string> currentAdddress;
  platform::ui::State<std::string> selectAddressFromRecent;
  platform::ui::State<std::vector<std::string>> arrRecentAddress;
  platform::ui::State<bool> isFromCheckout;
  platform::ui::State<std::string> searchAddressText{""};
  platform::ui::State<bool> isAddAddressView{false};
  platform::ui::State<bool> showError;

  DeliveryAddressView(std::shared_ptr<DeliveryAddressViewDelegate> delegate,
                      std::shared_ptr<AddressModel> selectionAddress, std::string currentAdddress,
                      std::string selectAddressFromRecent, std::vector<std::string> arrRecentAddress,
                      bool isFromCheckout, bool showError)
      : delegate(std::move(delegate)),
        selectionAddress(std::move(selectionAddress)),
        currentAdddress(std::move(currentAdddress)),
        selectAddressFromRecent(std::move(selectAddressFromRecent)),
        arrRecentAddress(std::move(arrRecentAddress)),
        isFromCheckout(isFromCheckout),
        showError(showError) {}

  platform::ui::AnyView body() const;

  void appeared() const;
  void choose(const std::shared_ptr<AddressModel>& address) const;
  void confirm() const;
  void didSaveAddress(const std::shared_ptr<AddressModel>& address) const;
  bool isSelected(const std::shared_ptr<AddressModel>& address) const;
};

inline constexpr const char* kPleaseSelectAddress = "Please select address.";

}  // namespace yumbora
