/*
 * Reads and writes the app's kept values through the keyed defaults, one typed pair of calls for
 * most keys. Records and lists pass through storedRecord and storeRecord, which both ask hasForm,
 * so a value of the wrong shape reads as nothing and is not written. Records held by pointer take
 * a detour through two helpers that turn a null pointer into an absent value and back. Plain text
 * and integers go to the defaults directly. The only state held here is a counter that setUserData
 * raises with each write.
 */
#include "network/StoredValues.h"

#include <atomic>

#include "network/StoredKeys.h"

namespace yumbora {

using platform::foundation::UserDefaults;

namespace {
// Flattens the optional pointer into a plain one, so callers have a single test: null stands for a
// missing key as well as for a value that is not an object.
template <class T>
std::shared_ptr<T> storedReference(std::string_view key) {
  auto record = StoredValues::storedRecord<std::shared_ptr<T>>(key, StoredForm::record);
  return record ? *record : nullptr;
}

// A null pointer has to become nullopt here. Wrapped in an optional it would count as a value, and
// storeRecord would try to encode it instead of removing the key.
template <class T>
void storeReference(std::string_view key, const std::shared_ptr<T>& record) {
  StoredValues::storeRecord(key, record ? std::optional<std::shared_ptr<T>>(record) : std::nullopt, StoredForm::record);
}
}  // namespace

// Checks the outer shape only; the fields inside are left to the decoding. As a list, [] and [{},
// {}] pass, while a lone object does not.
bool StoredValues::hasForm(const Json& value, StoredForm form) {
  if (form == StoredForm::record) return value.is_object();
  if (!value.is_array()) return false;
  for (const auto& element : value) {
    // One element of another kind refuses the whole list rather than being skipped: [{}, 3] is not
    // a list of records.
    if (!element.is_object()) return false;
  }
  return true;
}

std::optional<std::string> StoredValues::storedText(std::string_view key) {
  return UserDefaults::standard().string(key);
}

std::optional<UserModel> StoredValues::userData() {
  return storedRecord<UserModel>(StoredKey::userData, StoredForm::record);
}
namespace {
// Starts at zero with each run of the app and is not stored, so two counts can be compared only
// within one run. It is atomic so that any thread may read it while another writes.
std::atomic<std::uint64_t> userDataWriteCount{0};
}
void StoredValues::setUserData(const std::optional<UserModel>& user) {
  storeRecord(StoredKey::userData, user, StoredForm::record);
  // Raised after the store, and for a removal too. A caller that noted 4 before its request and
  // finds 5 afterwards knows that the user was written or removed in between.
  ++userDataWriteCount;
}
std::uint64_t StoredValues::userDataWrites() { return userDataWriteCount.load(); }

// This class has no setter for the customer id, nor for the device token below.
std::optional<std::int64_t> StoredValues::customerId() {
  return UserDefaults::standard().integer(StoredKey::customerId);
}
std::optional<std::string> StoredValues::deviceToken() { return storedText(StoredKey::deviceToken); }

// The object is a fresh decode, so changing it alters nothing in the defaults until it is passed
// to setSelectedAddress. The same goes for the other pointer getters.
std::shared_ptr<AddressModel> StoredValues::selectedAddress() {
  return storedReference<AddressModel>(StoredKey::selectedAddress);
}
void StoredValues::setSelectedAddress(const std::shared_ptr<AddressModel>& address) {
  storeReference(StoredKey::selectedAddress, address);
}
std::shared_ptr<AddressModel> StoredValues::currentAddress() {
  return storedReference<AddressModel>(StoredKey::currentAddress);
}
void StoredValues::setCurrentAddress(const std::shared_ptr<AddressModel>& address) {
  storeReference(StoredKey::currentAddress, address);
}

std::optional<CardModel> StoredValues::selectedCard() {
  return storedRecord<CardModel>(StoredKey::selectedCard, StoredForm::record);
}
void StoredValues::setSelectedCard(const std::optional<CardModel>& card) {
  storeRecord(StoredKey::selectedCard, card, StoredForm::record);
}

std::optional<std::string> StoredValues::selectedPaymentMode() { return storedText(StoredKey::selectedPaymentMode); }
// A bare string is neither an object nor an array, so storeRecord would refuse it and remove the
// key; hence the direct calls. An empty string is still a value and is set, and only nullopt
// removes the key.
void StoredValues::setSelectedPaymentMode(const std::optional<std::string>& mode) {
  if (mode) {
    UserDefaults::standard().set(StoredKey::selectedPaymentMode, *mode);
  } else {
    UserDefaults::standard().remove(StoredKey::selectedPaymentMode);
  }
}

std::optional<RestaurantDetailModel> StoredValues::cartRestaurant() {
  return storedRecord<RestaurantDetailModel>(StoredKey::cartRestaurant, StoredForm::record);
}
void StoredValues::setCartRestaurant(const std::optional<RestaurantDetailModel>& restaurant) {
  storeRecord(StoredKey::cartRestaurant, restaurant, StoredForm::record);
}

std::optional<std::vector<std::shared_ptr<UserCartModel>>> StoredValues::previousCart() {
  return storedRecord<std::vector<std::shared_ptr<UserCartModel>>>(StoredKey::previousCart, StoredForm::list);
}
// An empty cart is not kept as an empty list: after storing one, previousCart gives nothing, just
// as if no cart had ever been stored.
void StoredValues::setPreviousCart(const std::optional<std::vector<std::shared_ptr<UserCartModel>>>& lines) {
  storeList(StoredKey::previousCart, lines);
}

std::shared_ptr<CheckoutModel> StoredValues::restaurantWithCart() {
  return storedReference<CheckoutModel>(StoredKey::restaurantWithCart);
}
void StoredValues::setRestaurantWithCart(const std::shared_ptr<CheckoutModel>& checkout) {
  storeReference(StoredKey::restaurantWithCart, checkout);
}

void StoredValues::setRestaurantData(const std::optional<RestaurantDetailModel>& restaurant) {
  storeRecord(StoredKey::restaurantData, restaurant, StoredForm::record);
}

std::optional<SiteSettingsModel> StoredValues::siteSettings() {
  return storedRecord<SiteSettingsModel>(StoredKey::siteSettings, StoredForm::record);
}
void StoredValues::setSiteSettings(const std::optional<SiteSettingsModel>& settings) {
  storeRecord(StoredKey::siteSettings, settings, StoredForm::record);
}

std::optional<ReferralSettingsModel> StoredValues::siteReferral() {
  return storedRecord<ReferralSettingsModel>(StoredKey::siteReferral, StoredForm::record);
}
void StoredValues::setSiteReferral(const std::optional<ReferralSettingsModel>& settings) {
  storeRecord(StoredKey::siteReferral, settings, StoredForm::record);
}

std::optional<std::vector<std::shared_ptr<DietaryModel>>> StoredValues::dietary() {
  return storedRecord<std::vector<std::shared_ptr<DietaryModel>>>(StoredKey::dietary, StoredForm::list);
}
// Clearing the last option removes the key, so dietary then gives nothing, and a reader must treat
// that as no options chosen.
void StoredValues::setDietary(const std::optional<std::vector<std::shared_ptr<DietaryModel>>>& options) {
  storeList(StoredKey::dietary, options);
}

}  // namespace yumbora
