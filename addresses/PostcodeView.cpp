/*
 * Offers two ways on from the first-run question. The current-location way is a chain in which
 * each step is started by the callback of the one before: useCurrentLocation raises the loader,
 * onLocationFetched reads the fix or explains its absence, and onLocationPostcodeFound moves on.
 * The loader spans the whole chain and is lowered at either end of it. The manual way goes
 * straight to the search and needs no loader.
 */
#include "addresses/PostcodeView.h"

#include "addresses/AddressScreenParts.h"
#include "addresses/LocationHelpers.h"
#include "addresses/LocationManager.h"
#include "network/StoredKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/Buttons.h"
#include "ui/Decorations.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

void PostcodeView::useCurrentLocation() const {
  // Raised before the request, because the location manager may run the handler at once when
  // permission was refused earlier; raised afterwards, the loader would stay.
  isLoading.set(true);
  const PostcodeView self = *this;
  LocationManager::shared().startLocationUpdate([self] { self.onLocationFetched(); });
}

// Can run more than once for one tap: the manager keeps the handler after a refusal, so a later
// grant and its fix run it again, and this time it moves on.
void PostcodeView::onLocationFetched() const {
  auto location = LocationManager::shared().location;
  // Only a missing fix counts as failure. The manager keeps its last fix, so an earlier position
  // is used when no new one came.
  if (!location) {
    isLoading.set(false);
    // With permission given, the position itself could not be found and a message says so; without
    // it, the location alert is shown instead.
    if (LocationManager::shared().locationAllow)
      showMessage.set(true);
    else
      showLocationAlert.set(true);
    return;
  }
  const PostcodeView self = *this;
  // Success and message are ignored, so the diner reaches the main view even when the postcode
  // lookup failed.
  geocodeAndLookUp(*location, [self](bool, std::string) { self.onLocationPostcodeFound(); });
}

void PostcodeView::onLocationPostcodeFound() const {
  isLoading.set(false);
  coordinators->push(Page::MainView(""));
  platform::foundation::UserDefaults::standard().set(StoredKey::isLocationManage, true);
}

// The flag is set as soon as the search opens, not when a postcode has been chosen there.
void PostcodeView::enterLocationManually() const {
  coordinators->push(Page::plain(PageCase::searchpostcode));
  platform::foundation::UserDefaults::standard().set(StoredKey::isLocationManage, true);
}

AnyView PostcodeView::body() const {
  const PostcodeView self = *this;
  // The outline of the manual button lies on top of it and therefore takes no hits; otherwise it
  // could catch the taps meant for the button.
  AnyView column =
      VStack(
          {.alignment = Center},
          {Image("ic_postcode").padding(Top, 20), Spacer(31),
           TextX{.text = "Please let us know where you are.",
                 .textColor = theme::dartTextNew(),
                 .alignment = TextAlignment::Center,
                 .font = theme::regular(14)},
           Spacer(31),
           AnyView(ButtonTextWithIconFullFrameX{.text = "Use my Current Location",
                                                .textColor = colors::white,
                                                .font = theme::fredoka(16),
                                                .icon = Image("ic_currentlocation"),
                                                .backgroundColor = theme::mainColor(),
                                                .action = [self] { self.useCurrentLocation(); }})
               .frame({.maxWidth = kInfinity})
               .frame(std::nullopt, 50)
               .background(theme::mainColor())
               .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
               .accessibilityIdentifier("postcode.currentLocation"),
           Spacer(20), DividerWithText{}, Spacer(20),
           AnyView(ButtonX{.text = "Enter Location Manually",
                           .textColor = theme::mainColor(),
                           .font = theme::fredoka(16),
                           .height = 50,
                           .action = [self] { self.enterLocationManually(); }})
               .frame({.maxWidth = kInfinity})
               .frame(std::nullopt, 50)
               .background(colors::white)
               .overlay(
                   RoundedRectangle(25, CornerStyle::Continuous).stroke(theme::mainColor(), 1).allowsHitTesting(false))
               .accessibilityIdentifier("postcode.manual")})
          .padding(Top | Horizontal, 10);
  AnyView screen = withAddressLoading(ScrollView(column).background(colors::white), isLoading.get())
                       .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                       .navigationBarHidden(true)
                       .accessibilityIdentifier("PostcodeView");
  // Each alert has its own flag, and onLocationFetched raises just one of them per run, so the two
  // do not compete.
  return messageAlert(locationAlert(screen, showLocationAlert.binding()), kAlertTitle, showMessage.binding(),
                      kLocationUnknownMessage);
}

}  // namespace yumbora
