#include "addresses/AddressScreenParts.h"

#include "addresses/LocationHelpers.h"
#include "addresses/LocationManager.h"
#include "platform/ui/UI.h"
#include "ui/TextX.h"

namespace yumbora {

using namespace platform::ui;

Font gilroy(const std::string& weight, double size) { return Font::custom("Gilroy-" + weight, size); }
Font fredoka(double size) { return Font::custom("Fredoka-SemiBold", size); }

AnyView addressLoadingOverlay() {
  return ZStack({AnyView(colors::white.opacity(0.5)).ignoresSafeArea(),
                 ProgressView().tint(namedColor("MainColor")).scaleEffect(2)})
      .contentShape(Rectangle())
      .onTapGesture([] {})
      .accessibilityIdentifier("address.loading");
}

AnyView withAddressLoading(const AnyView& content, bool loading) {
  return ZStack({content, If(loading, addressLoadingOverlay())});
}

AnyView locationAlert(const AnyView& view, Binding<bool> isPresented) {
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
  return LocationManager::shared().locationAllow ? kLocationUnknownMessage : kAllowLocationMessage;
}

AnyView currentLocationLabel(const std::string& icon, bool systemIcon, double discSize, const Font& titleFont,
                             double lineSpacing, const std::string& line) {
  Image image = systemIcon ? Image::systemName(icon).renderingMode(RenderingMode::Template) : Image(icon);
  AnyView disc = AnyView(image)
                     .foregroundColor(namedColor("MainColor"))
                     .frame(discSize, discSize)
                     .background(namedColor("BGColor"))
                     .clipShape(Circle());
  return HStack(
      {.alignment = Center, .spacing = 16},
      {disc,
       VStack({.alignment = Leading, .spacing = lineSpacing},
              {TextX{.text = "Current Location", .textColor = namedColor("TextColor"), .font = titleFont},
               If(!line.empty(), TextX{.text = line, .textColor = colors::gray, .font = gilroy("Medium", 16)})})
           .frame({.maxWidth = kInfinity, .alignment = alignment::leading}),
       Image("ic_rightArrow").resizable().frame(25, 25)});
}

}  // namespace yumbora
