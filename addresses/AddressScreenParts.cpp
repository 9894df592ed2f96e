/*
 * Builds the pieces the address screens share: the loading overlay, the alerts and the current
 * location row. The functions keep no state of their own; whether an alert is up lives in the
 * binding the caller passes in. Only the choice of the no-location message reads shared state,
 * from `LocationManager`.
 */
#include "addresses/AddressScreenParts.h"

#include "addresses/LocationHelpers.h"
#include "addresses/LocationManager.h"
#include "platform/ui/UI.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

AnyView addressLoadingOverlay() {
  // The rectangle content shape makes the whole area tappable and the empty tap handler swallows
  // the taps. Without them a tap could reach the controls under the overlay and start a second
  // request.
  return ZStack({AnyView(colors::white.opacity(0.5)).ignoresSafeArea(),
                 ProgressView().tint(theme::mainColor()).scaleEffect(2)})
      .contentShape(Rectangle())
      .onTapGesture([] {})
      .accessibilityIdentifier("address.loading");
}

AnyView withAddressLoading(const AnyView& content, bool loading) {
  // The content stays in the stack while loading, so the screen remains visible beneath the
  // overlay.
  return ZStack({content, If(loading, addressLoadingOverlay())});
}

AnyView locationAlert(const AnyView& view, Binding<bool> isPresented) {
  // Cancel has no action and just closes the alert.
  return view.alert(kAlertTitle, std::move(isPresented),
                    {AlertButton{.title = "Cancel", .role = ButtonRole::Cancel},
                     AlertButton{.title = "Setting", .action = [] { openAppSettings(); }}},
                    kAllowLocationMessage);
}

AnyView messageAlert(const AnyView& view, const std::string& title, Binding<bool> isPresented,
                     const std::string& message) {
  return view.alert(title, std::move(isPresented), {AlertButton{.title = "Ok"}}, message);
}

std::string noLocationMessage() {
  // The flag is read at the call, so ask after the location attempt has ended, not before it
  // starts.
  return LocationManager::shared().locationAllow ? kLocationUnknownMessage : kAllowLocationMessage;
}

AnyView currentLocationLabel(const std::string& icon, bool systemIcon, double discSize, const Font& titleFont,
                             double lineSpacing, const std::string& line) {
  // A system symbol is drawn as a template so that it takes the main colour set below; a bundled
  // image keeps its own rendering mode.
  Image image = systemIcon ? Image::systemName(icon).renderingMode(RenderingMode::Template) : Image(icon);
  AnyView disc = AnyView(image)
                     .foregroundColor(theme::mainColor())
                     .frame(discSize, discSize)
                     .background(theme::backgroundColor())
                     .clipShape(Circle());
  // An empty `line` drops the second text altogether, leaving the title alone beside the icon.
  return HStack({.alignment = Center, .spacing = 16},
                {disc,
                 VStack({.alignment = Leading, .spacing = lineSpacing},
                        {TextX{.text = "Current Location", .textColor = theme::textColor(), .font = titleFont},
                         If(!line.empty(), TextX{.text = line, .textColor = colors::gray, .font = theme::medium(16)})})
                     .frame({.maxWidth = kInfinity, .alignment = alignment::leading}),
                 Image("ic_rightArrow").resizable().frame(25, 25)});
}

}  // namespace yumbora
