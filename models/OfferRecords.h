#pragma once

// A restaurant's offers and vouchers, the offer check of a basket and the
// optional extras offered at checkout.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "models/BasketRecords.h"
#include "models/Record.h"

namespace yumbora {

struct OfferModel {
  std::string day;
  std::string dayOfferType;
  std::int64_t id = 0;
  std::int64_t status = 0;
  std::int64_t pickupType = 0;
  std::int64_t dineInType = 0;
  std::int64_t deliveryType = 0;
  double purchasePrice = 0.0;
  double offerAmount = 0.0;
  // "offer_id" when it is not a whole number (e.g. "3,5"); never written.
  std::string offerProducts;
  std::int64_t offerId = 0;
  std::int64_t offerQty = 0;
  std::int64_t productQty = 0;
  std::int64_t menuId = 0;
  double freePrice = 0.0;
  std::string offerFrom;
  std::string offerTo;
  std::string firstUser;
  double freePercentage = 0.0;
  std::string normal;
  double normalPercentage = 0.0;
  double normalPrice = 0.0;
  std::string offerMode;
  std::string dayProduct;
  double offerPercentage = 0.0;  // local
};

struct VoucherModel {
  std::int64_t id = 0;
  std::string voucherCode;
  std::string voucherMessage;
  std::int64_t dineinType = 0;
  std::int64_t pickupType = 0;
  std::int64_t deliveryType = 0;
  double minimumValue = 0.0;
  double offerValue = 0.0;
  std::string offerMode;
  std::string day;
  std::string voucherTo;
  std::string typeOffer;
  double voucherAmount = 0.0;  // local
};

// The offer-all answer; every list is required.
struct OfferAllModel {
  std::vector<OfferModel> dayOffers;
  std::vector<OfferModel> dayPriceOffers;
  std::vector<OfferModel> dayProductOffers;
  std::vector<OfferModel> multiplePriceOffers;
  std::vector<OfferModel> offers;
  std::vector<OfferModel> priceOffers;
  std::vector<OfferModel> productOffers;
  std::vector<VoucherModel> restaurantVouchers;
  std::vector<VoucherModel> userVouchers;
};

// The offer check of a basket (a reference record).
struct OfferCheckModel {
  double offerAmount = 0.0;
  std::int64_t orderPoint = 0;
  double offerPercentage = 0.0;
  double rewardPoint = 0.0;
  std::int64_t multiplePriceOfferQty = 0;  // local
  double rewardPercentage = 0.0;
  std::vector<std::shared_ptr<UserCartModel>> appliedOffers;
  std::vector<std::shared_ptr<UserCartModel>> eligibleOffers;
};

// One optional checkout extra. Equality and hash cover all four fields, the
// local isSelected included.
struct CheckOutListModel {
  std::string type;
  std::string message;
  std::int64_t id = 0;
  bool isSelected = false;  // local

  bool operator==(const CheckOutListModel& other) const;
};

YUMBORA_DECLARE_RECORD(OfferModel);
YUMBORA_DECLARE_RECORD(VoucherModel);
YUMBORA_DECLARE_RECORD(OfferAllModel);
YUMBORA_DECLARE_RECORD(OfferCheckModel);
YUMBORA_DECLARE_RECORD(CheckOutListModel);

}  // namespace yumbora

template <>
struct std::hash<yumbora::CheckOutListModel> {
  std::size_t operator()(const yumbora::CheckOutListModel& entry) const noexcept;
};
