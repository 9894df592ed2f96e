#include "account/ProfileViewModels.h"

#include <mutex>

#include "network/StoredValues.h"

namespace yumbora {

namespace {

std::mutex& basketRestaurantSourceMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<std::int64_t()>& basketRestaurantSourceSlot() {
  static std::function<std::int64_t()> source;
  return source;
}

}  // namespace

ProfileViewModels::ProfileViewModels() = default;

void ProfileViewModels::setBasketRestaurantSource(std::function<std::int64_t()> source) {
  std::lock_guard lock(basketRestaurantSourceMutex());
  basketRestaurantSourceSlot() = std::move(source);
}

std::int64_t ProfileViewModels::basketRestaurantId() {
  std::function<std::int64_t()> source;
  {
    std::lock_guard lock(basketRestaurantSourceMutex());
    source = basketRestaurantSourceSlot();
  }
  if (source) return source();
  auto stored = StoredValues::cartRestaurant();
  return stored ? stored->id : 0;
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
