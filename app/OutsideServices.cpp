#include "app/OutsideServices.h"

#include <memory>

#include "config/BuildConfig.h"
#include "platform/location/Geocoder.h"
#include "platform/services/AppleSignIn.h"
#include "platform/services/CloudServices.h"
#include "platform/services/GoogleSignIn.h"
#include "platform/services/PaymentAPIClient.h"
#include "platform/services/ServicePaymentBackend.h"
#include "platform/services/StoreLookup.h"

namespace yumbora {

namespace {
void fillFrom(std::optional<std::string>& address, std::string_view configured) {
  if (!address && !configured.empty()) address = std::string(configured);
}
}  // namespace

OutsideServiceAddresses withBuildConfiguration(OutsideServiceAddresses addresses) {
  fillFrom(addresses.payment, config::paymentServiceRoot());
  fillFrom(addresses.push, config::pushServiceRoot());
  fillFrom(addresses.remoteConfig, config::remoteConfigRoot());
  fillFrom(addresses.storeLookup, config::storeLookupRoot());
  fillFrom(addresses.signIn, config::signInProviderRoot());
  fillFrom(addresses.geocoder, config::geocoderRoot());
  return addresses;
}

void applyOutsideServices(const OutsideServiceAddresses& addresses, const std::string& standIn) {
  auto standInFor = [&](const std::optional<std::string>& address) { return address.value_or(standIn); };
  platform::services::PaymentAPIClient::shared().setBackend(
      std::make_shared<platform::services::ServicePaymentBackend>(standInFor(addresses.payment)));
  platform::services::CloudServices::setRoots(standInFor(addresses.push), standInFor(addresses.remoteConfig));
  platform::services::StoreLookup::setRoot(standInFor(addresses.storeLookup));
  // One sign-in address serves both sign-in clients, so they cannot be pointed at different
  // providers.
  platform::services::GoogleSignIn::sharedInstance().setProviderRoot(standInFor(addresses.signIn));
  platform::services::AuthorizationController::setProviderRoot(standInFor(addresses.signIn));
  platform::location::Geocoder::setRoot(standInFor(addresses.geocoder));
}

}  // namespace yumbora
