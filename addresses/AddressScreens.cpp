#include "addresses/AddressScreens.h"

#include "addresses/ChangeAddressBottomView.h"
#include "addresses/ChangePostcodeView.h"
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
}

}  // namespace yumbora
