#include "addresses/AddressScreens.h"

#include "addresses/ChangeAddressBottomView.h"
#include "addresses/ChangePostcodeView.h"
#include "addresses/DeliveryAddressView.h"
#include "addresses/MyAddressView.h"
#include "addresses/PostcodeView.h"
#include "addresses/SearchPostcodeView.h"
#include "network/StoredValues.h"

namespace yumbora {

namespace {

// The sheet opened by name tells its choice to nobody in particular: the choice becomes the stored delivery
// address, which the screen that opened it reads when the sheet closes.
struct StoreChosenDeliveryAddress : ChangeAddressBottomViewDelegate {
  void didChangeAddress(const std::shared_ptr<AddressModel>& address) override {
    if (address) StoredValues::setSelectedAddress(address);
  }
};

// The checkout's picker tells its choice to the screen that opened it.
struct TellChosenDeliveryAddress : DeliveryAddressViewDelegate {
  explicit TellChosenDeliveryAddress(std::function<void(const AddressModel&)> chosen) : chosen(std::move(chosen)) {}
  void didSelectDeliveryAddress(const std::shared_ptr<AddressModel>& address) override {
    if (address && chosen) chosen(*address);
  }
  std::function<void(const AddressModel&)> chosen;
};

// What the picker shows as the chosen recent address; checkout has no recent addresses.
constexpr const char* kCheckoutHasNoRecentAddress = "Choose a delivery address";

}  // namespace

void addAddressScreens(ScreenDirectory& directory) {
  using platform::ui::AnyView;
  directory.addPage(PageCase::postcode, [](const Page&) { return AnyView(PostcodeView{}); });
  directory.addPage(PageCase::searchpostcode, [](const Page&) { return AnyView(SearchPostcodeView{}); });
  directory.addPage(PageCase::changeaddress, [](const Page&) { return AnyView(ChangePostcodeView{}); });
  directory.addPage(PageCase::myaddressbook, [](const Page&) { return AnyView(MyAddressView{}); });
  directory.add<route::ChangeAddressSheet>([](const route::ChangeAddressSheet&) {
    return AnyView(ChangeAddressBottomView(std::make_shared<StoreChosenDeliveryAddress>(), ""));
  });
  directory.add<route::DeliveryAddressSheet>([](const route::DeliveryAddressSheet& sheet) {
    return AnyView(DeliveryAddressView(std::make_shared<TellChosenDeliveryAddress>(sheet.chosen),
                                       sheet.selectionAddress, "", kCheckoutHasNoRecentAddress, {}, true, false));
  });
}

}  // namespace yumbora
