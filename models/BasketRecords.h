#pragma once

// Basket lines, the checkout state and the dietary options. All three are
// reference records, held by std::shared_ptr.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/MenuRecords.h"
#include "models/Record.h"
#include "models/RestaurantRecords.h"

namespace yumbora {

// One basket line; the lines are stored under "previous_cart". Lines are
// equal, and hash alike, when their ids are equal.
struct UserCartModel {
  std::int64_t id = 0;
  double itemPrice = 0.0;
  double totalPrice = 0.0;
  double addOnPrice = 0.0;
  std::string itemName;
  std::string itemType;
  std::int64_t itemQuauntity = 0;
  std::int64_t offerQty = 0;  // local
  std::int64_t itemId = 0;
  std::string formatedAddon;
  std::string varaint;
  std::string created;
  bool isSelected = false;  // local
  std::int64_t restaurantId = 0;
  std::string imageURL;
  RestaurantDetailModel restaurant;
  std::shared_ptr<RestaurantMenuModel> originalMenu = std::make_shared<RestaurantMenuModel>();

  UserCartModel() = default;
  // A line for `menu`; itemId is its menuId when `useMenuId`, else its id.
  // The line carries a new default originalMenu, not `menu`.
  UserCartModel(const RestaurantMenuModel& menu, bool useMenuId);

  bool operator==(const UserCartModel& other) const { return id == other.id; }
};

// The checkout state, stored under "restraurant_with_cart".
struct CheckoutModel {
  std::string deliveryAddress;
  std::string deliveryPinCode;
  double deliveryLatitude = 0.0;
  std::optional<float> walletAmount;  // local
  double deliveryLonglitude = 0.0;
  bool isDeliveryMode = true;
  bool isPointsRedeemed = false;
  bool isCharityApplied = false;
  bool isPromoCodeApplied = false;
  bool isOfferApplied = false;
  bool isWalletSelected = false;  // local
  std::int64_t connect = 0;       // local
  std::vector<std::shared_ptr<UserCartModel>> arrUserCarts;
  std::vector<std::shared_ptr<RestaurantMenuModel>> arrSuggestion;
  float subTotal = 0.0f;
  float serviceFee = 0.0f;
  float deliveryFee = 0.0f;
  float discount = 0.0f;
  float voucherPr = 0.0f;
  float offerPr = 0.0f;
  float driverTip = 0.0f;
  float rewardDiscount = 0.0f;
  float grandTotal = 0.0f;
  float restaurantTax = 0.0f;
  float charityAmount = 0.0f;
  double minDelivery = 0.0;
  float taxPr = 0.0f;
  std::string paymentMode;
  std::string restaurantNote;
  std::string deliveryInstruction;
  std::string distance;
  std::string logo;
  std::string name;
  std::int64_t id = 0;
  std::string seoURL;
};

// One dietary option; the list is stored under "dietary".
struct DietaryModel {
  std::int64_t id = 0;
  std::string name;
};

YUMBORA_DECLARE_RECORD(UserCartModel);
YUMBORA_DECLARE_RECORD(CheckoutModel);
YUMBORA_DECLARE_RECORD(DietaryModel);

}  // namespace yumbora

template <>
struct std::hash<yumbora::UserCartModel> {
  std::size_t operator()(const yumbora::UserCartModel& line) const noexcept {
    return std::hash<std::int64_t>{}(line.id);
  }
};
