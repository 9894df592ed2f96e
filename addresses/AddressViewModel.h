#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/AddressRecords.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// Behind the add and edit address form: saves an address to the address book, looks a postcode up, and holds
// the form's progress and error state. Each form makes its own.
class AddressViewModel : public platform::ui::ObservableObject, public std::enable_shared_from_this<AddressViewModel> {
public:
  using LookupCompletion = std::function<void(std::optional<std::string> message, std::shared_ptr<PostCodeModel>)>;
  using SaveCompletion = std::function<void(bool success, std::shared_ptr<AddressModel>)>;

  platform::ui::Published<std::string> errorMessage{this, ""};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<std::string> postCodeText{this, ""};
  platform::ui::Published<double> latitude{this, 0.0};
  platform::ui::Published<double> longlitude{this, 0.0};
  platform::ui::Published<std::shared_ptr<AddressModel>> selectionAddress{this, nullptr};

  // A save from the checkout's picker names the basket's restaurant, and only an address it delivers to is
  // taken; any other is reported and listed in `arrOutAddress`.
  bool isFromCheckout = false;
  std::optional<std::int64_t> checkoutRestaurantId;
  platform::ui::Published<std::vector<std::shared_ptr<AddressModel>>> arrOutAddress{this};

  // Edits `address`: its saved position goes with a save until the postcode is changed.
  void editAddress(std::shared_ptr<AddressModel> address);

  void lookUpPostcode(const std::string& postcode, LookupCompletion completion);
  void addAddress(const std::string& address, const std::string& title, const std::string& flatNo,
                  const std::string& zipcode, SaveCompletion completion);

  // The answer handlers (any thread; they move to the main queue).
  void onPostcodeLookupResponse(std::string message, std::shared_ptr<PostCodeModel> record,
                                LookupCompletion completion);
  void onAddAddressResponse(std::string message, std::shared_ptr<AddressModel> record, SaveCompletion completion);

private:
  // The postcode the kept position belongs to (comparison form); a save of another postcode sends no position.
  std::optional<std::string> positionPostcode_;
};

inline constexpr const char* kNotDeliverableMessage =
    "Sorry! Your order can not be deliverable to this address, Please select or add different address.";
inline constexpr const char* kDeliveryAvailable = "delivery_available";

}  // namespace yumbora
