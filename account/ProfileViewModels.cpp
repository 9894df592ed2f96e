/*
 * Supplies the view model's small shared helpers: the restaurant and customer ids, with 0 when
 * there is none, and the failure path, where showFailure takes its text from failureText before
 * raising the flag.
 */
#include "account/ProfileViewModels.h"

#include "cart/CartManager.h"
#include "network/StoredValues.h"

namespace yumbora {

ProfileViewModels::ProfileViewModels() = default;

std::int64_t ProfileViewModels::basketRestaurantId() {
  const auto& basket = CartManager::shared();
  return basket.arrCartItem.empty() ? 0 : basket.restaurant.get().id;
}

std::string ProfileViewModels::failureText(const std::string& message) {
  return message.empty() ? std::string(kUnreadableAnswerMessage) : message;
}

void ProfileViewModels::showFailure(const std::string& message) {
  errorMessage = failureText(message);
  showError = true;
}

std::int64_t ProfileViewModels::storedCustomerId() { return StoredValues::customerId().value_or(0); }

}  // namespace yumbora
