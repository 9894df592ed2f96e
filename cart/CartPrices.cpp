/*
 * Works out what the diner pays and the labelled rows that show how it adds up. A running total
 * takes in fees, tax, tip and surcharges and loses the discounts, while arrPrices is emptied and
 * refilled in display order; an empty cart leaves both as they were. Charity is kept in a second
 * total, and the two callbacks run last so that they see finished figures.
 */
#include <algorithm>

#include "cart/CartManager.h"
#include "network/StoredValues.h"

namespace yumbora {

namespace {

double tipFor(TipAmount tip) {
  switch (tip) {
    case TipAmount::None:
      return 0;
    case TipAmount::Amount1:
      return 1;
    case TipAmount::Amount2:
      return 2;
    case TipAmount::Amount5:
      return 5;
    case TipAmount::Other:
      return customTipAmount.value_or(0);
  }
  return 0;
}

}  // namespace

void CartManager::buildPriceBreakdown() {
  if (arrCartItem.empty()) return;
  const auto& r = restaurant.get();
  restaurantTax = subTotal * r.restaurantTax / 100;
  serviceFee = 0;
  auto serviceSwitch = isDeliverySelected ? r.serviceChargeDelivery : r.serviceChargePickup;
  // Type 0 is a percentage and other types a flat amount: with a subtotal of 40 and a charge of 5,
  // the fee is 2 or 5.
  if (serviceSwitch == 1) serviceFee = r.serviceChargeType == 0 ? subTotal * r.serviceCharge / 100 : r.serviceCharge;
  double total = subTotal + serviceFee + restaurantTax;
  double reward = rewrdData ? rewrdData->rewardPoint : 0;
  if (isPointsRedeemed) total -= reward;
  arrPrices.clear();
  // totalMakeUpText reads the rows back, so this one must stay first and the charity row last.
  arrPrices.push_back({"Sub Total", subTotal, false});
  if (serviceFee > 0) arrPrices.push_back({"Service fee", serviceFee, false});
  if (isDeliverySelected) {
    driverTip = tipFor(tipAmount);
    total += driverTip;
    if (address && address->deliveryCharge > 0) {
      total += address->deliveryCharge;
      arrPrices.push_back({"Delivery fee", address->deliveryCharge, false});
    }
    if (driverTip > 0) arrPrices.push_back({"Driver Tip", driverTip, false});
  }
  total -= offerDiscount;
  if (restaurantTax > 0) arrPrices.push_back({"Restaurant tax", restaurantTax, false});
  for (const auto& surcharge : r.surcharges) {
    if (!surcharge) continue;
    arrPrices.push_back({surcharge->surchargeName, surcharge->surchargeAmount, false});
    total += surcharge->surchargeAmount;
  }
  if (offerDiscount > 0) arrPrices.push_back({offerText, offerDiscount, true});
  if (isPointsRedeemed) arrPrices.push_back({"Reward discount", reward, true});
  // Discounts larger than the bill leave nothing to pay, never a credit.
  grandTotal = std::max(total, 0.0);
  grandTotalWithCharity = grandTotal;
  if (isCharityApplied) {
    auto settings = StoredValues::siteSettings();
    double amount = settings ? settings->charityAmount : 0;
    // Added after the floor at zero, so a surplus discount can't swallow it: a total of -3 with
    // charity 1 gives 0 and 1.
    grandTotalWithCharity = grandTotal + amount;
    arrPrices.push_back({settings ? settings->charityMessage : "Charity", amount, false});
  }
  if (cartReloadAction) cartReloadAction();
  if (checkoutAction) checkoutAction();
}

}  // namespace yumbora
