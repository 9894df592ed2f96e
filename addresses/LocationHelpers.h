#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/location/Geocoder.h"
#include "platform/location/Location.h"
#include "platform/location/Placemark.h"

namespace yumbora {

using Placemarks = std::optional<std::vector<platform::location::Placemark>>;
using GeocodeError = std::optional<platform::location::LocationError>;
// Whether a delivery address was chosen, and a message.
using PlacemarkLookupCompletion = std::function<void(bool success, std::string message)>;

inline constexpr const char* kUnknownGeocodeError = "Unknow Erorr";

// From a geocoded fix to the app's addresses: looks the last placemark's postal code up at the service, stores
// the located address under "current_address" and, when no delivery address is chosen yet, chooses one (a
// signed-in diner's saved address of the same postcode, else the located address). The completion runs on the
// main thread.
void lookUpPlacemarkPostcode(const Placemarks& placemarks, const GeocodeError& error,
                             const platform::location::Location& location, PlacemarkLookupCompletion completion);

// The house number, address text and postcode text of the first placemark, for the address form.
// The address text ends in ", " when the placemark has no country; the postcode text in a space.
void reverseGeocodeAddress(
    const Placemarks& placemarks, const GeocodeError& error,
    std::function<void(std::string houseNo, std::string address, std::string postcode)> completion);

// The three texts as one line for a person to read: the ones that say something, each without the commas and
// spaces around it, joined by ", " ("12, Market Street, Yumbridge, YB1 2AB").
std::string addressFormLine(const std::string& houseNo, const std::string& address, const std::string& postcode);

// Opens the app's page of the system settings, where location use is allowed; nothing where it cannot open.
void openAppSettings();
inline constexpr const char* kOpenSettingsURLString = "app-settings:";

// The shared location flow: a new geocoder turns `location` into placemarks and hands them to
// lookUpPlacemarkPostcode with `completion`.
void geocodeAndLookUp(const platform::location::Location& location, PlacemarkLookupCompletion completion);

}  // namespace yumbora
