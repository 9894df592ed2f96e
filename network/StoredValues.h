#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/AccountRecords.h"
#include "models/AddressRecords.h"
#include "models/BasketRecords.h"
#include "models/Record.h"
#include "models/RestaurantRecords.h"
#include "network/DecodeModel.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

// The record's JSON form as parsed objects (an object for a record, an array
// for a list), or nothing when it cannot be encoded.
template <class T>
std::optional<Json> toDictionary(const T& value) {
  try {
    return encodeRecord(value);
  } catch (const EncodingError&) {
    return std::nullopt;
  }
}

enum class StoredForm { record, list };

// The typed values the app keeps in the keyed defaults. Nothing is cached:
// every read decodes the stored value anew (reference records are new objects
// each time) and every write stores the whole value.
class StoredValues {
public:
  StoredValues() = delete;

  // The value under `key` decoded as T, when it has the expected stored form
  // (an object for a record, an array of objects for a list).
  template <class T>
  static std::optional<T> storedRecord(std::string_view key, StoredForm form) {
    auto stored = platform::foundation::UserDefaults::standard().value(key);
    if (!stored || !hasForm(*stored, form)) return std::nullopt;
    return decodeModel<T>(*stored);
  }
  static std::optional<std::string> storedText(std::string_view key);

  // Nothing removes the key. A record that cannot be encoded removes it too,
  // so no stale value outlives a newer one.
  template <class T>
  static void storeRecord(std::string_view key, const std::optional<T>& value, StoredForm form) {
    auto& defaults = platform::foundation::UserDefaults::standard();
    if (!value) {
      defaults.remove(key);
      return;
    }
    auto encoded = toDictionary(*value);
    if (!encoded || !hasForm(*encoded, form)) {
      defaults.remove(key);
      return;
    }
    defaults.set(key, *encoded);
  }
  // Nothing or an empty list removes the key.
  template <class E>
  static void storeList(std::string_view key, const std::optional<std::vector<E>>& list) {
    if (!list || list->empty()) {
      platform::foundation::UserDefaults::standard().remove(key);
      return;
    }
    storeRecord(key, list, StoredForm::list);
  }

  static std::optional<UserModel> userData();
  static void setUserData(const std::optional<UserModel>& user);
  // Counts the stored user's writes, so an answer asked for before the last write can tell it is older.
  static std::uint64_t userDataWrites();
  static std::optional<std::int64_t> customerId();
  static std::optional<std::string> deviceToken();
  static std::shared_ptr<AddressModel> selectedAddress();
  static void setSelectedAddress(const std::shared_ptr<AddressModel>& address);
  static std::shared_ptr<AddressModel> currentAddress();
  static void setCurrentAddress(const std::shared_ptr<AddressModel>& address);
  static std::optional<CardModel> selectedCard();
  static void setSelectedCard(const std::optional<CardModel>& card);
  static std::optional<std::string> selectedPaymentMode();
  static void setSelectedPaymentMode(const std::optional<std::string>& mode);
  static std::optional<RestaurantDetailModel> cartRestaurant();
  static void setCartRestaurant(const std::optional<RestaurantDetailModel>& restaurant);
  static std::optional<std::vector<std::shared_ptr<UserCartModel>>> previousCart();
  static void setPreviousCart(const std::optional<std::vector<std::shared_ptr<UserCartModel>>>& lines);
  static std::shared_ptr<CheckoutModel> restaurantWithCart();
  static void setRestaurantWithCart(const std::shared_ptr<CheckoutModel>& checkout);
  static void setRestaurantData(const std::optional<RestaurantDetailModel>& restaurant);
  static std::optional<SiteSettingsModel> siteSettings();
  static void setSiteSettings(const std::optional<SiteSettingsModel>& settings);
  static std::optional<ReferralSettingsModel> siteReferral();
  static void setSiteReferral(const std::optional<ReferralSettingsModel>& settings);
  static std::optional<std::vector<std::shared_ptr<DietaryModel>>> dietary();
  static void setDietary(const std::optional<std::vector<std::shared_ptr<DietaryModel>>>& options);

private:
  static bool hasForm(const Json& value, StoredForm form);
};

}  // namespace yumbora
