#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/AddressRecords.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The address book as the address screens keep it: the saved addresses (in checkout mode split into those the
// basket's restaurant delivers to and the others), the selected one, and the fetch and delete requests. Each
// screen makes its own.
class AddressBookViewModel : public platform::ui::ObservableObject,
                             public std::enable_shared_from_this<AddressBookViewModel> {
public:
  platform::ui::Published<std::vector<std::shared_ptr<AddressModel>>> arrSavedAddressList{this};
  platform::ui::Published<std::vector<std::shared_ptr<AddressModel>>> arrOuterAddressList{this};
  platform::ui::Published<std::shared_ptr<AddressModel>> selectedAddress{this, std::make_shared<AddressModel>()};
  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<std::string> errorMessage{this, ""};

  // With `isFromCheckout` the request names the basket's restaurant and the answer is split by its delivery
  // check.
  void fetchAddressBook(bool isFromCheckout);
  // Deletes the address selected at the call; the stored delivery address goes only when it was that one.
  void deleteAddress();
};

inline constexpr const char* kAddressDeletedMessage = "Address has been deleted successfully.";

}  // namespace yumbora
