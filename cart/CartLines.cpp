/*
 * Changes the basket's lines and keeps the totals and the stored basket in step with them. Code
 * that alters a quantity resets that line's total before recalculateCart, which sums the line
 * totals as they stand. storeLines reuses earlier encodings, so a line edited in place must be
 * passed to it, or its old encoding is written again. The basket has one restaurant: addToCart and
 * addOrderLines refuse a different one while there are lines.
 */
#include "cart/CartManager.h"

#include <algorithm>

#include "models/FieldTable.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

namespace {

// Add-ons are priced per unit: an item at 8.50 with add-ons at 1.25, taken twice, totals 19.50.
void setLineTotal(UserCartModel& line) {
  line.totalPrice = (line.itemPrice + line.addOnPrice) * static_cast<double>(line.itemQuauntity);
}

// The same item with the same variant and add-ons: only such a line takes one more unit.
bool sameChoice(const UserCartModel& line, const UserCartModel& candidate) {
  return line.itemId == candidate.itemId && line.varaint == candidate.varaint &&
         line.formatedAddon == candidate.formatedAddon && line.addOnPrice == candidate.addOnPrice &&
         line.itemPrice == candidate.itemPrice;
}

// A line's record as it is stored. A nested restaurant or dish left as its default record (as every line
// added from a menu has them) is left out: a missing one reads back as the same default, and written out
// each would be most of the line's size, read and written again at every change of the basket.
std::optional<Json> storedLineDictionary(const UserCartModel& line) {
  auto dictionary = toDictionary(line);
  if (!dictionary || !dictionary->is_object()) return std::nullopt;
  static const RestaurantDetailModel kNoRestaurant{};
  static const RestaurantMenuModel kNoDish{};
  if (fields::recordsEqual(line.restaurant, kNoRestaurant)) dictionary->erase("restaurant");
  if (!line.originalMenu || fields::recordsEqual(*line.originalMenu, kNoDish)) dictionary->erase("originalMenu");
  return dictionary;
}

}  // namespace

// Encodes only the changed line and lines with no earlier encoding, matching lines by pointer and
// not by content. With no argument it suits removals and added lines, where no stored line was
// edited in place.
void CartManager::storeLines(const UserCartModel* changed) {
  std::vector<StoredLine> kept;
  kept.reserve(arrCartItem.size());
  bool encodable = !arrCartItem.empty();
  for (std::size_t i = 0; i < arrCartItem.size(); ++i) {
    const auto& line = arrCartItem[i];
    if (!line) {
      encodable = false;
      break;
    }
    // Mostly at the same place; after a removal, further on.
    auto earlier = i < storedLines_.size() && storedLines_[i].line == line
                       ? storedLines_.begin() + static_cast<std::ptrdiff_t>(i)
                       : std::find_if(storedLines_.begin(), storedLines_.end(),
                                      [&](const StoredLine& stored) { return stored.line == line; });
    // The changed line has an earlier entry too, but its encoding is out of date, so it falls
    // through to be encoded again.
    if (earlier != storedLines_.end() && line.get() != changed) {
      kept.push_back(std::move(*earlier));
      continue;
    }
    auto dictionary = storedLineDictionary(*line);
    auto encoded = dictionary ? platform::foundation::UserDefaults::encodeElement(*dictionary) : std::nullopt;
    if (!encoded) {
      encodable = false;
      break;
    }
    kept.push_back({line, std::move(*encoded)});
  }
  // Cleared on both paths, because entries may already have been moved out above; after a failure
  // the next call encodes the lines afresh.
  storedLines_.clear();
  if (!encodable) {
    // As the whole list is stored: an empty or unwritable basket leaves no stored lines.
    StoredValues::setPreviousCart(arrCartItem);
    return;
  }
  // Only the changed line was encoded again; the list is written from the kept encodings.
  std::vector<const std::vector<std::uint8_t>*> elements;
  // These point into `kept`, so it must stay unchanged until the array is written, and is moved
  // only afterwards.
  elements.reserve(kept.size());
  for (const auto& stored : kept) elements.push_back(&stored.encoded);
  platform::foundation::UserDefaults::standard().setEncodedArray(StoredKey::previousCart, elements);
  storedLines_ = std::move(kept);
}

void CartManager::forgetStoredBasket() {
  auto& defaults = platform::foundation::UserDefaults::standard();
  defaults.remove(StoredKey::previousCart);
  defaults.remove(StoredKey::cartRestaurant);
}

bool CartManager::addToCart(RestaurantMenuModel& item, const std::optional<RestaurantDetailModel>& itemRestaurant,
                            bool newLine) {
  // Without a restaurant given, this check is skipped and the basket's restaurant stays as it is.
  if (itemRestaurant && !arrCartItem.empty() && itemRestaurant->id != restaurant.get().id) return false;
  // Worked out before a line is added: afterwards the basket is never empty, and a first line
  // could pass for one whose restaurant is already stored.
  const bool sameRestaurantStored =
      itemRestaurant && !arrCartItem.empty() && fields::recordsEqual(restaurant.get(), *itemRestaurant);
  const UserCartModel* changed = nullptr;
  if (!newLine) {
    // A copy, so the caller's item keeps its quantity when an existing line takes the unit; it is
    // set to 1 only when a new line is made.
    RestaurantMenuModel single = item;
    single.quantity = 1;
    UserCartModel candidate(single, false);
    for (auto& line : arrCartItem) {
      if (!sameChoice(*line, candidate)) continue;
      line->itemQuauntity += 1;
      setLineTotal(*line);
      changed = line.get();
      break;
    }
  }
  if (!changed) {
    item.quantity = 1;
    auto line = std::make_shared<UserCartModel>(item, false);
    setLineTotal(*line);
    // The pointer stays valid after the move, since the basket then owns the line.
    changed = line.get();
    arrCartItem.push_back(std::move(line));
  }
  if (itemRestaurant) {
    // A basket of lines was stored with its restaurant: the same restaurant again is not written again.
    if (!sameRestaurantStored) StoredValues::setCartRestaurant(*itemRestaurant);
    restaurant.set(*itemRestaurant);
  }
  recalculateCart();
  storeLines(changed);
  syncCartWithServer();
  return true;
}

// Adds copies, so the order's own lines stay untouched, and does not merge them with equal lines
// in the basket. Returns false, with nothing changed, for another restaurant or when no line has a
// positive quantity.
bool CartManager::addOrderLines(const std::vector<std::shared_ptr<UserCartModel>>& lines,
                                const RestaurantDetailModel& lineRestaurant) {
  if (!arrCartItem.empty() && lineRestaurant.id != restaurant.get().id) return false;
  const bool wasEmpty = arrCartItem.empty();
  std::size_t added = 0;
  for (const auto& line : lines) {
    if (!line || line->itemQuauntity <= 0) continue;
    auto copy = std::make_shared<UserCartModel>(*line);
    // A default dish is left out of the stored record, which keeps the line small.
    copy->originalMenu = std::make_shared<RestaurantMenuModel>();
    // Falls back to the line's own id, as updates, removal by id and suggestions look lines up by
    // itemId.
    if (copy->itemId == 0) copy->itemId = line->id;
    copy->restaurantId = lineRestaurant.id;
    copy->restaurant = lineRestaurant;
    setLineTotal(*copy);
    arrCartItem.push_back(std::move(copy));
    ++added;
  }
  if (added == 0) return false;
  if (wasEmpty) {
    StoredValues::setCartRestaurant(lineRestaurant);
    restaurant.set(lineRestaurant);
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
  storeLines(&line);
  syncCartWithServer();
}

void CartManager::decreaseQuantity(std::size_t position) {
  if (position >= arrCartItem.size()) return;
  auto& line = *arrCartItem[position];
  line.itemQuauntity -= 1;
  setLineTotal(line);
  recalculateCart();
  storeLines(&line);
  syncCartWithServer();
}

// Takes the item's quantity as the new amount, not as an addition, and only for the first line
// with that id; lines of the same item with other add-ons keep theirs.
void CartManager::updateCartItem(const RestaurantMenuModel& item) {
  const UserCartModel* changed = nullptr;
  for (auto& line : arrCartItem) {
    if (line->itemId != item.id) continue;
    line->itemQuauntity = item.quantity;
    setLineTotal(*line);
    changed = line.get();
    break;
  }
  recalculateCart();
  storeLines(changed);
  syncCartWithServer();
}

void CartManager::removeCartItem(std::size_t position) {
  if (position >= arrCartItem.size()) return;
  arrCartItem.erase(arrCartItem.begin() + static_cast<std::ptrdiff_t>(position));
  // An emptied basket drops its stored restaurant along with the lines, so neither outlives the
  // other.
  if (arrCartItem.empty()) {
    platform::foundation::logLine("Cart Removed");
    forgetStoredBasket();
    if (cartReloadAction) cartReloadAction();
  } else {
    storeLines();
  }
  // Must follow the erase, so that the removed item can be suggested again.
  refreshSuggestions();
  recalculateCart();
  syncCartWithServer();
}

// Searches from the end, so of several lines with this id the one added last goes.
void CartManager::removeCartItemById(std::int64_t itemId) {
  for (auto line = arrCartItem.rbegin(); line != arrCartItem.rend(); ++line) {
    if ((*line)->itemId != itemId) continue;
    // A reverse iterator's base is one past its element, hence the step on: for a match at index 1
    // of 3, line.base() is index 2 and this gives index 1. The erase invalidates the iterators, so
    // the loop must not continue.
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

// Neither syncs with the server nor calls the reload action; clearCart adds both.
void CartManager::clearCartLocally() {
  arrCartItem.clear();
  forgetStoredBasket();
  platform::foundation::logLine("Cart Removed All");
  recalculateCart();
}

// Replaces the earlier free products instead of adding to them, and leaves the paid lines and
// totals alone.
void CartManager::applyFreeProducts(const std::vector<std::shared_ptr<UserCartModel>>& products) {
  arrOfferCart.clear();
  for (const auto& product : products)
    if (product && product->offerQty >= 1) arrOfferCart.push_back(product);
  if (cartReloadAction) cartReloadAction();
}

bool CartManager::isCartEmptyForRestaurant(std::int64_t restaurantId) const {
  if (arrCartItem.empty()) return true;
  if (restaurant.get().id != restaurantId) return true;
  // Lines can be present with quantities that add up to zero, which also counts as empty.
  return totalCartCount.get() == 0;
}

void CartManager::refreshSuggestions() {
  arrSuggestion.clear();
  for (const auto& item : arrAllSuggestion) {
    bool inBasket = false;
    // Compares ids only, so any variant of an item in the basket hides its suggestion.
    for (const auto& line : arrCartItem) inBasket = inBasket || line->itemId == item->id;
    if (!inBasket) arrSuggestion.push_back(item);
  }
}

// The count adds units, not lines: quantities 2 and 3 give 5. An empty basket returns early, with
// no price breakdown built and no voucher checked.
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
  // Without the login flag the breakdown is built straight away; otherwise the selected voucher is
  // checked against the new subtotal, so subTotal has to be set first. The callback ignores its
  // message.
  if (!platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin)) {
    buildPriceBreakdown();
    return;
  }
  checkVoucherOffer(false, selectedVoucher, [](std::optional<std::string>) {});
}

}  // namespace yumbora
