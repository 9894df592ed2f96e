#include "addresses/AddressScreens.h"

#include "addresses/ChangeAddressBottomView.h"
#include "addresses/ChangePostcodeView.h"
#include "addresses/LaunchHelpers.h"
#include "addresses/LocationManager.h"
#include "addresses/MyAddressView.h"
#include "addresses/PostcodeView.h"
#include "addresses/SearchPostcodeView.h"
#include "app/ShellHooks.h"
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
  directory.add("PostcodeView", [](const Page&) { return platform::ui::AnyView(PostcodeView{}); });
  directory.add("SearchPostcodeView", [](const Page&) { return platform::ui::AnyView(SearchPostcodeView{}); });
  directory.add("ChangePostcodeView", [](const Page&) { return platform::ui::AnyView(ChangePostcodeView{}); });
  directory.add("ChangeAddressBottomView", [](const Page&) {
    return platform::ui::AnyView(ChangeAddressBottomView(std::make_shared<StoreChosenDeliveryAddress>(), ""));
  });
  directory.add("MyAddressView", [](const Page&) { return platform::ui::AnyView(MyAddressView{}); });
  ShellHooks::fetchDietaries() = [] { fetchDietaries(); };
  ShellHooks::restoreServerBasket() = [] { restoreCartFromServer([] {}); };
  configureDeviceLocation();
}

}  // namespace yumbora
