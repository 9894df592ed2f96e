#include "addresses/AddressScreens.h"

#include "addresses/ChangePostcodeView.h"
#include "addresses/LaunchHelpers.h"
#include "addresses/LocationManager.h"
#include "addresses/MyAddressView.h"
#include "addresses/PostcodeView.h"
#include "addresses/SearchPostcodeView.h"
#include "app/ShellHooks.h"

namespace yumbora {

void addAddressScreens(ScreenDirectory& directory) {
  directory.add("PostcodeView", [](const Page&) { return platform::ui::AnyView(PostcodeView{}); });
  directory.add("SearchPostcodeView", [](const Page&) { return platform::ui::AnyView(SearchPostcodeView{}); });
  directory.add("ChangePostcodeView", [](const Page&) { return platform::ui::AnyView(ChangePostcodeView{}); });
  directory.add("MyAddressView", [](const Page&) { return platform::ui::AnyView(MyAddressView{}); });
  ShellHooks::fetchDietaries() = [] { fetchDietaries(); };
  ShellHooks::restoreServerBasket() = [] { restoreCartFromServer([] {}); };
  configureDeviceLocation();
}

}  // namespace yumbora
