/*
 * Holds one order as plain data, which the codec declared at the end reads from and writes to JSON
 * through the field table in models/OrderRecords.cpp. The restaurant, review and card details are
 * held by value, while basket lines and surcharges are shared pointers, so copying an order copies
 * the former and shares the latter.
 */
#pragma once

// One order as the service reports it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/AccountRecords.h"
#include "models/BasketRecords.h"
#include "models/Record.h"
#include "models/RestaurantRecords.h"
#include "models/ReviewRecords.h"

namespace yumbora {

struct OrderModel {
  std::string orderNo;
  std::string created;
  std::string modified;
  std::int64_t id = 0;
  double rating = 0.0;
  double GrandTotal = 0.0;
  double SubTotal = 0.0;
  double OfferPrice = 0.0;
  double offerPercentage = 0.0;
  double voucherAmount = 0.0;
  std::string voucherCode;
  double rewardOffer = 0.0;
  double DeliveryFee = 0.0;
  double ServiceCharge = 0.0;
  double walletAmount = 0.0;
  double driverTip = 0.0;
  double charity = 0.0;
  double taxAmount = 0.0;
  std::string orderType;
  // The member's spelling differs from its JSON key, "order_description"; the field table ties the
  // two together, so renaming one does not rename the other.
  std::string orderDesription;
  std::string deliveryInstruction;
  std::string preparation;
  std::string status;
  std::string address;
  std::string paymentMethod;
  CardModel cardDetails;
  std::vector<std::shared_ptr<UserCartModel>> arrCarts;
  ReviewModel review;
  RestaurantDetailModel restaurant;
  // Has no row in the field table, so a decoded order starts with false here and encoding leaves
  // it out; code that needs it must set it after decoding.
  bool isPrevious = false;  // local
  std::string deliveryDate;
  std::string deliveryTime;
  std::string failedReason;
  std::string tableNo;
  double finalReview = 0.0;
  std::int64_t noOfGuest = 0;
  std::int64_t restaurantId = 0;
  // Read after the other nested members. An order fails on a malformed surcharge, whereas a
  // restaurant drops its own malformed "surcharges".
  std::vector<std::shared_ptr<SurchargeModel>> surcharges;
  std::string orderpoint;
};

YUMBORA_DECLARE_RECORD(OrderModel);

}  // namespace yumbora
