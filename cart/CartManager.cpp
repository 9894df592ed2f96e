/*
 * Brings the basket back from the device's stored values when the engine is built, and keeps the
 * delivery date and the composed note in step with what the diner chooses. Restoring fills the
 * restaurant, the lines and the count but reprices nothing; reloadStoredBasket adds the
 * recalculation. Both setters store their value first, so the recalculation or callback they
 * trigger reads the new one.
 */
#include "cart/CartManager.h"

#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

std::optional<double> customTipAmount;

CartManager& CartManager::shared() {
  static CartManager* engine = new CartManager();  // lives for the whole run
  return *engine;
}

std::unique_ptr<CartManager> CartManager::makeForTesting() { return std::unique_ptr<CartManager>(new CartManager()); }

CartManager::CartManager() { restoreStoredBasket(); }

CartManager::~CartManager() { mirrorRetry_.cancel(); }

void CartManager::restoreStoredBasket() {
  auto& defaults = platform::foundation::UserDefaults::standard();
  auto storedRestaurant = StoredValues::cartRestaurant();
  if (!storedRestaurant) {
    // A raw value that can't be decoded makes the basket unreadable, so it is forgotten. With no
    // raw value there is nothing to drop, and the lines already in memory stay as they are.
    if (defaults.value(StoredKey::cartRestaurant)) {
      platform::foundation::logLine("Stored basket dropped: its restaurant could not be read.");
      forgetStoredBasket();
    }
    return;
  }
  auto lines = StoredValues::previousCart();
  if (!lines && defaults.value(StoredKey::previousCart)) {
    platform::foundation::logLine("Stored basket dropped: its lines could not be read.");
    forgetStoredBasket();
    return;
  }
  arrCartItem.clear();
  if (lines)
    for (auto& line : *lines)
      if (line) arrCartItem.push_back(line);
  restaurant.set(*storedRestaurant);
  std::int64_t count = 0;
  // Counts quantities, not lines: two lines of 2 and 3 give 5.
  for (const auto& line : arrCartItem) count += line->itemQuauntity;
  totalCartCount.set(count);
  auto encoded = toDictionary(*storedRestaurant);
  std::string text;
  if (encoded)
    if (auto written = platform::foundation::writeJson(*encoded, {.pretty = true, .sortedKeys = true}); written.text)
      text = *written.text;
  platform::foundation::logLine("init manager " + text);
}

void CartManager::reloadStoredBasket() {
  restoreStoredBasket();
  recalculateCart();
}

void CartManager::setTime(std::optional<TimeListModel> slot) {
  time_ = std::move(slot);
  deliveryDate = time_ ? time_->date : platform::foundation::Date::now();
  recalculateCart();
}

void CartManager::setOriginalNote(std::string text) {
  originalNote_ = std::move(text);
  std::string joined;
  for (const auto& extra : arrSelectedCheckout.get()) {
    // Compares addresses, not texts, so a later extra with the same message as the first still
    // gets its comma. "Ring" with extras A and B becomes "Ring, A, B".
    if (&extra != &arrSelectedCheckout.get().front()) joined += ", ";
    joined += extra.message;
  }
  if (arrSelectedCheckout.get().empty())
    note = originalNote_;
  else if (!originalNote_.empty())
    note = originalNote_ + ", " + joined;
  else
    note = joined;
  if (checkoutAction) checkoutAction();
}

}  // namespace yumbora
