/*
 * Turns geocoder results into stored addresses and into text for the address form.
 * geocodeAndLookUp passes placemarks to lookUpPlacemarkPostcode, which asks the service about the
 * postcode; loadAddressBookForLocation then stores the located address and decides whether a
 * delivery address still has to be picked. Only a signed-in diner without one goes on to the
 * address-book request and selectAddressForLocation. A false result is not always a failure, since
 * it also reports that an address had been chosen already.
 */
#include "addresses/LocationHelpers.h"

#include <memory>

#include "addresses/AddressRequests.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/uikit/Application.h"

namespace yumbora {

using platform::foundation::DispatchQueue;
using platform::foundation::Json;
using platform::location::Location;
using platform::location::Placemark;

namespace {

// Builds a record from the fix and two texts; the fields not set here keep the model's defaults.
std::shared_ptr<AddressModel> locatedAddress(const std::string& street, const std::string& postalCode,
                                             const Location& location) {
  auto address = std::make_shared<AddressModel>();
  address->address = street;
  address->zipcode = postalCode;
  address->latitude = shortestDecimalText(location.coordinate.latitude);
  address->longitude = shortestDecimalText(location.coordinate.longitude);
  return address;
}

// Takes the first saved address with the answered postcode, and falls back to the located one when
// the list is missing, empty or without a match. Null entries are skipped. The completion reports
// true on both ways out.
void selectAddressForLocation(const std::optional<std::vector<std::shared_ptr<AddressModel>>>& saved,
                              const std::string& answeredPostcode, const std::shared_ptr<AddressModel>& located,
                              const PlacemarkLookupCompletion& completion) {
  // Both sides of the comparison go through the same conversion, so raw texts are never compared
  // with each other.
  const std::string wanted = postcodeComparisonForm(answeredPostcode);
  if (saved)
    for (const auto& address : *saved)
      if (address && postcodeComparisonForm(address->zipcode) == wanted) {
        StoredValues::setSelectedAddress(address);
        if (completion) completion(true, "");
        return;
      }
  // Tested again because the address-book request took time: a choice the diner made meanwhile is
  // kept. A postcode match above replaces the choice without this test.
  if (!StoredValues::selectedAddress()) StoredValues::setSelectedAddress(located);
  if (completion) completion(true, "");
}

// Has four outcomes: no answer gives false with the service's message, an address already chosen
// gives false with an empty message, a signed-out diner gets the located address and true, and a
// signed-in one waits for the address book.
void loadAddressBookForLocation(const std::string& message, const std::shared_ptr<PostCodeModel>& answer,
                                const Placemark& placemark, const Location& location,
                                const PlacemarkLookupCompletion& completion) {
  // Without an answer from the service the placemark's locality stands in for the street. The
  // postal code comes from the placemark in both cases.
  const std::string street = answer ? answer->street : placemark.locality.value_or("");
  auto located = locatedAddress(street, placemark.postalCode.value_or(""), location);
  // Stored ahead of the checks, so the current address is updated even when the lookup failed or a
  // delivery address exists.
  StoredValues::setCurrentAddress(located);
  if (!answer) {
    if (completion) completion(false, message);
    return;
  }
  if (StoredValues::selectedAddress()) {
    if (completion) completion(false, "");
    return;
  }
  if (!platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin)) {
    StoredValues::setSelectedAddress(located);
    if (completion) completion(true, "");
    return;
  }
  const std::string answeredPostcode = answer->postCode;
  sendAddressBookRequest(std::nullopt, [answeredPostcode, located, completion](
                                           std::string, std::optional<std::vector<std::shared_ptr<AddressModel>>> list,
                                           std::optional<Json>) {
    DispatchQueue::main().async([list = std::move(list), answeredPostcode, located, completion] {
      selectAddressForLocation(list, answeredPostcode, located, completion);
    });
  });
}

}  // namespace

void lookUpPlacemarkPostcode(const Placemarks& placemarks, const GeocodeError& error, const Location& location,
                             PlacemarkLookupCompletion completion) {
  // The order of the tests matters: back() may only be called once the list is known to be there
  // and not empty.
  if (!placemarks || placemarks->empty() || !placemarks->back().postalCode || placemarks->back().postalCode->empty()) {
    if (completion) completion(false, error ? error->localizedDescription : std::string(kUnknownGeocodeError));
    return;
  }
  // Copied, because the reply arrives after the caller's placemarks may be gone.
  const Placemark placemark = placemarks->back();
  sendPostcodeLookup(
      *placemark.postalCode,
      [placemark, location, completion](std::string message, std::optional<std::shared_ptr<PostCodeModel>> record,
                                        std::optional<Json>) {
        // A missing record and a null one are merged into a single null answer, the one case the
        // next step has to test.
        DispatchQueue::main().async(
            [message = std::move(message), answer = record.value_or(nullptr), placemark, location, completion] {
              loadAddressBookForLocation(message, answer, placemark, location, completion);
            });
      });
}

// An error is only logged; the placemarks alone decide whether there is a result. Without any, the
// completion is not called, so a caller must not wait for it.
void reverseGeocodeAddress(const Placemarks& placemarks, const GeocodeError& error,
                           std::function<void(std::string, std::string, std::string)> completion) {
  if (error) platform::foundation::logLine("reverse geodcode fail: " + error->localizedDescription);
  if (!placemarks || placemarks->empty()) return;
  const Placemark& first = placemarks->front();
  std::string address;
  if (first.thoroughfare) address += *first.thoroughfare + ", ";
  if (first.locality) address += *first.locality + ", ";
  if (first.country) address += *first.country;
  std::string postcode = first.postalCode ? *first.postalCode + " " : std::string();
  if (completion) completion(first.subThoroughfare.value_or(""), address, postcode);
}

// Cleans up what reverseGeocodeAddress hands out: "", "Market Street, Yumbridge, " and "YB1 2AB "
// give "Market Street, Yumbridge, YB1 2AB".
std::string addressFormLine(const std::string& houseNo, const std::string& address, const std::string& postcode) {
  std::string line;
  for (const std::string* part : {&houseNo, &address, &postcode}) {
    // The argument is a set of characters, not a separator, so any run of commas and spaces is
    // skipped. A part made of nothing else adds no text and no joining comma.
    const auto first = part->find_first_not_of(", ");
    if (first == std::string::npos) continue;
    const auto last = part->find_last_not_of(", ");
    if (!line.empty()) line += ", ";
    // Both ends are included, hence the + 1: for "YB1 2AB " first is 0 and last is 6, which takes
    // 7 characters.
    line += part->substr(first, last - first + 1);
  }
  return line;
}

void openAppSettings() {
  auto& application = platform::ui::uikit::Application::shared();
  if (!application.canOpenURL(kOpenSettingsURLString)) return;
  application.openURL(kOpenSettingsURLString, [](bool opened) {
    platform::foundation::logLine(std::string("Settings opened: ") + (opened ? "true" : "false"));
  });
}

void geocodeAndLookUp(const Location& location, PlacemarkLookupCompletion completion) {
  platform::location::Geocoder().reverseGeocodeLocation(
      location, [location, completion](Placemarks placemarks, GeocodeError error) {
        lookUpPlacemarkPostcode(placemarks, error, location, completion);
      });
}

}  // namespace yumbora
