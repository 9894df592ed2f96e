#pragma once

#include <functional>
#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/text/Font.h"

namespace yumbora {

// The address screens' alert titles: most say "Yumobra", the form and the picker "Yumbora".
inline constexpr const char* kAlertTitle = "Yumobra";
inline constexpr const char* kFormAlertTitle = "Yumbora";
inline constexpr const char* kAllowLocationMessage = "Allow Yumbora to access this device's location?";
inline constexpr const char* kLocationUnknownMessage =
    "Your current location could not be found. Please enter your postcode instead.";
inline constexpr const char* kNoSavedAddresses = "Seems like you haven't saved any addresses yet.";

// Which alert an address screen shows: its message alert, or the request to allow location access.
enum class AlertTypes { normal, location };

// White at 50 % over everything, safe areas included, with a large spinner in "MainColor"; takes every touch.
platform::ui::AnyView addressLoadingOverlay();
// `content` with the overlay on top while `loading`.
platform::ui::AnyView withAddressLoading(const platform::ui::AnyView& content, bool loading);

// The request to allow location access: a cancel button and "Setting", which opens the system settings.
platform::ui::AnyView locationAlert(const platform::ui::AnyView& view, platform::ui::Binding<bool> isPresented);
// The one-button message alert.
platform::ui::AnyView messageAlert(const platform::ui::AnyView& view, const std::string& title,
                                   platform::ui::Binding<bool> isPresented, const std::string& message);

// What a location flow tells the diner when no position came: permission is missing, or none could be found.
std::string noLocationMessage();

// The "Current Location" row of the sheets: a round icon, the title over the located address, an arrow.
platform::ui::AnyView currentLocationLabel(const std::string& icon, bool systemIcon, double discSize,
                                           const platform::ui::Font& titleFont, double lineSpacing,
                                           const std::string& line);

}  // namespace yumbora
