#include "cart/CartManager.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

namespace {

void setLineTotal(UserCartModel& line) {
  line.totalPrice = (line.itemPrice + line.addOnPrice) * static_cast<double>(line.itemQuauntity);
}

// The same item with the same variant and add-ons: only such a line takes one more unit.
bool sameChoice(const UserCartModel& line, const UserCartModel& candidate) {
  return line.itemId == candidate.itemId && line.varaint == candidate.varaint &&
         line.formatedAddon == candidate.formatedAddon && line.addOnPrice == candidate.addOnPrice &&
         line.itemPrice == candidate.itemPrice;
}

}  // namespace

void CartManager::storeLines() { StoredValues::setPreviousCart(arrCartItem); }

void CartManager::forgetStoredBasket() {
  auto& defaults = platform::foundation::UserDefaults::standard();
  defaults.remove(StoredKey::previousCart);
  defaults.remove(StoredKey::cartRestaurant);
}

bool CartManager::addToCart(RestaurantMenuModel& item, const std::optional<RestaurantDetailModel>& itemRestaurant,
                            bool newLine) {
  if (itemRestaurant && !arrCartItem.empty() && itemRestaurant->id != restaurant.get().id) return false;
  bool merged = false;
  if (!newLine) {
    RestaurantMenuModel single = item;
    single.quantity = 1;
    UserCartModel candidate(single, false);
    for (auto& line : arrCartItem) {
      if (!sameChoice(*line, candidate)) continue;
      line->itemQuauntity += 1;
      setLineTotal(*line);
      merged = true;
      break;
    }
  }
  if (!merged) {
    item.quantity = 1;
    auto line = std::make_shared<UserCartModel>(item, false);
    setLineTotal(*line);
    arrCartItem.push_back(std::move(line));
  }
  if (itemRestaurant) {
    StoredValues::setCartRestaurant(*itemRestaurant);
    restaurant.set(*itemRestaurant);
  }
  recalculateCart();
  storeLines();
  syncCartWithServer();
  return true;
}

void CartManager::increaseQuantity(std::size_t position) {
  if (position >= arrCartItem.size()) return;
  auto& line = *arrCartItem[position];
  line.itemQuauntity += 1;
  setLineTotal(line);
  recalculateCart();
  storeLines();
  syncCartWithServer();
}

void CartManager::decreaseQuantity(std::size_t position) {
  if (position >= arrCartItem.size()) return;
  auto& line = *arrCartItem[position];
  line.itemQuauntity -= 1;
  setLineTotal(line);
  recalculateCart();
  storeLines();
  syncCartWithServer();
}

void CartManager::updateCartItem(const RestaurantMenuModel& item) {
  for (auto& line : arrCartItem) {
    if (line->itemId != item.id) continue;
    line->itemQuauntity = item.quantity;
    setLineTotal(*line);
    break;
  }
  recalculateCart();
  storeLines();
  syncCartWithServer();
}

void CartManager::removeCartItem(std::size_t position) {
  if (position >= arrCartItem.size()) return;
  arrCartItem.erase(arrCartItem.begin() + static_cast<std::ptrdiff_t>(position));
  if (arrCartItem.empty()) {
    platform::foundation::logLine("Cart Removed");
    forgetStoredBasket();
    if (cartReloadAction) cartReloadAction();
  } else {
    storeLines();
  }
  refreshSuggestions();
  recalculateCart();
  syncCartWithServer();
}

void CartManager::removeCartItemById(std::int64_t itemId) {
  for (auto line = arrCartItem.rbegin(); line != arrCartItem.rend(); ++line) {
    if ((*line)->itemId != itemId) continue;
    arrCartItem.erase(std::next(line).base());
    if (arrCartItem.empty())
      forgetStoredBasket();
    else
      storeLines();
    recalculateCart();
    syncCartWithServer();
    return;
  }
}

void CartManager::clearCart() {
  clearCartLocally();
  syncCartWithServer();
  if (cartReloadAction) cartReloadAction();
}

void CartManager::clearCartLocally() {
  arrCartItem.clear();
  forgetStoredBasket();
  platform::foundation::logLine("Cart Removed All");
  recalculateCart();
}

void CartManager::applyFreeProducts(const std::vector<std::shared_ptr<UserCartModel>>& products) {
  arrOfferCart.clear();
  for (const auto& product : products)
    if (product && product->offerQty >= 1) arrOfferCart.push_back(product);
  if (cartReloadAction) cartReloadAction();
}

bool CartManager::isCartEmptyForRestaurant(std::int64_t restaurantId) const {
  if (arrCartItem.empty()) return true;
  if (restaurant.get().id != restaurantId) return true;
  return totalCartCount.get() == 0;
}

void CartManager::refreshSuggestions() {
  arrSuggestion.clear();
  for (const auto& item : arrAllSuggestion) {
    bool inBasket = false;
    for (const auto& line : arrCartItem) inBasket = inBasket || line->itemId == item->id;
    if (!inBasket) arrSuggestion.push_back(item);
  }
}

void CartManager::recalculateCart() {
  if (arrCartItem.empty()) {
    // An empty basket owes nothing.
    totalCartCount.set(0);
    subTotal = serviceFee = restaurantTax = grandTotal = grandTotalWithCharity = 0;
    arrPrices.clear();
    return;
  }
  std::int64_t count = 0;
  double sum = 0;
  for (const auto& line : arrCartItem) {
    count += line->itemQuauntity;
    sum += line->totalPrice;
  }
  totalCartCount.set(count);
  subTotal = sum;
  if (!platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin)) {
    buildPriceBreakdown();
    return;
  }
  checkVoucherOffer(false, selectedVoucher, [](std::optional<std::string>) {});
}

}  // namespace yumbora
