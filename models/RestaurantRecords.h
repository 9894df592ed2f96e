/*
 * Plain value types for a restaurant and what hangs off it, with RestaurantDetailModel gathering
 * most of the others. Nested records are held by value and so must be defined above their holder,
 * while TimeSlotModel and SurchargeModel are reached through shared pointers, so copies of their
 * holders go on sharing them. No member is optional: numbers start at zero and texts start empty,
 * apart from the restaurant's status, so the types alone cannot tell a missing value from a zero
 * or empty one.
 */
#pragma once

// A restaurant as the service describes it, with its collection times, order
// time slots, payment methods, surcharges, promotions, offer texts, dine-in
// table, payment account and dine-in customer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/Record.h"

namespace yumbora {

// Collection opening times per weekday: two periods a day and a status.
struct PickupTiming {
  // Within a day the order is first open, second open, first close, second close, so the first
  // period is the pair mondayFirstOpentime and mondayFirstClosetime, two members apart. All the
  // members are strings, so a positional initialiser in the wrong order still compiles.
  std::string mondayFirstOpentime;
  std::string mondaySecondOpentime;
  std::string mondayFirstClosetime;
  std::string mondaySecondClosetime;
  std::string tuesdayFirstOpentime;
  std::string tuesdaySecondOpentime;
  std::string tuesdayFirstClosetime;
  std::string tuesdaySecondClosetime;
  std::string wednesdayFirstOpentime;
  std::string wednesdaySecondOpentime;
  std::string wednesdayFirstClosetime;
  std::string wednesdaySecondClosetime;
  std::string thursdayFirstOpentime;
  std::string thursdaySecondOpentime;
  std::string thursdayFirstClosetime;
  std::string thursdaySecondClosetime;
  std::string fridayFirstOpentime;
  std::string fridaySecondOpentime;
  std::string fridayFirstClosetime;
  std::string fridaySecondClosetime;
  std::string saturdayFirstOpentime;
  std::string saturdaySecondOpentime;
  std::string saturdayFirstClosetime;
  std::string saturdaySecondClosetime;
  std::string sundayFirstOpentime;
  std::string sundaySecondOpentime;
  std::string sundayFirstClosetime;
  std::string sundaySecondClosetime;
  std::string mondayStatus;
  std::string tuesdayStatus;
  std::string wednesdayStatus;
  std::string thursdayStatus;
  std::string fridayStatus;
  std::string saturdayStatus;
  std::string sundayStatus;
};

// One service's order slots for three days, each a ","-joined text (a
// reference record).
struct TimeSlotModel {
  // The members run alphabetically, not by date: a positional initialiser puts its first text in
  // the day after tomorrow, its second in today and its third in tomorrow.
  std::string dayAfterTomorrow;
  std::string today;
  std::string tomorrow;
};

// The collection and delivery slots (a reference record). The two halves are
// separate instances.
struct OrderTimesModel {
  // A new instance allocates both halves, so neither starts null. Copying the model copies only
  // the pointers: a slot changed through the copy also changes in the source.
  std::shared_ptr<TimeSlotModel> pickup = std::make_shared<TimeSlotModel>();
  std::shared_ptr<TimeSlotModel> delivery = std::make_shared<TimeSlotModel>();
};

struct PaymentMethodModel {
  std::string methodName;
  // The two statuses are independent texts, so a reader compares their content; setting one leaves
  // the other as it was.
  std::string iosStatus;
  std::string dineinIosStatus;
};

// An extra charge added to orders (a reference record).
struct SurchargeModel {
  std::int64_t id = 0;
  double surchargeAmount = 0.0;
  std::string surchargeName;
};

// Element of RestaurantDetailModel::arrPromotionList, which is separate from that record's own
// promotion text.
struct PromotionModel {
  std::string imageUrl;
};

struct OfferTextModel {
  std::string offerName;
};

struct TableStatusModel {
  std::int64_t id = 0;
  std::string status;
  std::string topColor;
  std::string bottomColor;
};

// One dine-in table.
struct TableModel {
  std::int64_t id = 0;
  std::string number;
  TableStatusModel tableStatus;
  // Stored apart from tableStatus.id, and nothing in this type keeps the two equal, so code that
  // changes a table's status has to set both if both are read later.
  std::int64_t tableStatusId = 0;
  std::int64_t floorId = 0;
  std::string floorName;
};

// The restaurant's account with the payment service.
struct BusineesModel {
  std::int64_t id = 0;
  std::int64_t connectService = 0;
  std::string connectStripePublicKey;
};

// The customer of a dine-in order.
struct CustomerModel {
  std::int64_t id = 0;
  std::string name;
  std::string mobile;
  std::string email;
};

// One restaurant; stored under "cart_restaurant" and "restraurant_data".
struct RestaurantDetailModel {
  std::string imageType;
  // Has its own copy of the weekday times and statuses. The members of the same names further down
  // are separate storage, so a change to pickTimeList.mondayStatus leaves mondayStatus alone.
  PickupTiming pickTimeList;
  std::string address;
  std::string currency;
  std::string foodRating;
  std::string restaurantName;
  std::vector<std::string> cuisineLists;
  std::string description;
  std::string phoneNumber;
  std::string contactphone;
  std::string logo;
  double minimumOrder = 0.0;
  std::string rewardOption;
  // The default restaurant's status is "0"; a decoded one without the key
  // has an empty status.
  std::string status = "0";
  std::int64_t tipEnabled = 0;
  double distance = 0.0;
  double deliveryCharges = 0.0;
  // A text beside the number deliveryCharges; the two are set separately, and neither is worked
  // out from the other here.
  std::string delivery_charge;
  std::int64_t serviceChargePickup = 0;
  std::int64_t serviceChargeDelivery = 0;
  std::int64_t serviceChargeType = 0;
  double dineInServiceCharge = 0.0;
  // A text, whereas serviceChargeType is an integer, so the two cannot be compared without a
  // conversion.
  std::string dineInServiceChargeType;
  double serviceCharge = 0.0;
  double restaurantTax = 0.0;
  std::int64_t gratuity = 0;
  std::string dineInWalletPayment;
  std::string walletPayment;
  std::string firstUser;
  std::string latitude;
  std::string longlitude;
  std::string restaurantDelivery;
  std::string restaurantPickup;
  std::string currentStatus;
  double paypalMinOrder = 0.0;
  double cardMinOrder = 0.0;
  std::int64_t id = 0;
  std::string seoURL;
  std::string mondayFirstOpentime;
  std::string mondaySecondOpentime;
  std::string mondayFirstClosetime;
  std::string mondaySecondClosetime;
  std::string tuesdayFirstOpentime;
  std::string tuesdaySecondOpentime;
  std::string tuesdayFirstClosetime;
  std::string tuesdaySecondClosetime;
  std::string wednesdayFirstOpentime;
  std::string wednesdaySecondOpentime;
  std::string wednesdayFirstClosetime;
  std::string wednesdaySecondClosetime;
  std::string thursdayFirstOpentime;
  std::string thursdaySecondOpentime;
  std::string thursdayFirstClosetime;
  std::string thursdaySecondClosetime;
  std::string fridayFirstOpentime;
  std::string fridaySecondOpentime;
  std::string fridayFirstClosetime;
  std::string fridaySecondClosetime;
  std::string saturdayFirstOpentime;
  std::string saturdaySecondOpentime;
  std::string saturdayFirstClosetime;
  std::string saturdaySecondClosetime;
  std::string sundayFirstOpentime;
  std::string sundaySecondOpentime;
  std::string sundayFirstClosetime;
  std::string sundaySecondClosetime;
  std::string mondayStatus;
  std::string tuesdayStatus;
  std::string wednesdayStatus;
  std::string thursdayStatus;
  std::string fridayStatus;
  std::string saturdayStatus;
  std::string sundayStatus;
  std::string bookTable;
  std::string online;
  std::vector<PaymentMethodModel> arrPayments;
  std::vector<PromotionModel> arrPromotionList;
  std::vector<OfferTextModel> arrOfferTexts;
  std::string emailId;
  std::string dineIn;
  std::string FacebookLogin;
  std::string AppleLogin;
  std::string GoogleLogin;
  // Separate from status and currentStatus. Of the three, only status starts non-empty.
  std::string restaurantStatus;
  std::int64_t close = 0;
  std::int64_t isFavourite = 0;
  std::int64_t totalReviews = 0;
  double averageRating = 0.0;
  std::vector<std::string> allergies;
  // Like table and eposCustomer, held by value and so present in every restaurant. One that was
  // never filled has id 0 and empty texts, and there is no null to test for.
  BusineesModel business;
  TableModel table;
  std::int64_t totalOrders = 0;
  CustomerModel eposCustomer;
  // Copying a restaurant copies this list but not the surcharges in it, so both restaurants point
  // to the same objects. Payments, promotions and offer texts are copied in full.
  std::vector<std::shared_ptr<SurchargeModel>> surcharges;
  std::int64_t noOfGuest = 0;
  std::string promotion;
  std::string estimatetime;
  std::string pickupestimatetime;
  std::int64_t freedelivery = 0;
  std::string metadescription;
  std::string restaurantcuisine;
  std::string new_;  // the service's "new"; the name is a C++ keyword
  std::string restaurantDietary;
};

// Each struct above has one declaration here. A new coded record needs its own line, while types
// that are never coded, such as OrderPriceModel, go without.
YUMBORA_DECLARE_RECORD(PickupTiming);
YUMBORA_DECLARE_RECORD(TimeSlotModel);
YUMBORA_DECLARE_RECORD(OrderTimesModel);
YUMBORA_DECLARE_RECORD(PaymentMethodModel);
YUMBORA_DECLARE_RECORD(SurchargeModel);
YUMBORA_DECLARE_RECORD(PromotionModel);
YUMBORA_DECLARE_RECORD(OfferTextModel);
YUMBORA_DECLARE_RECORD(TableStatusModel);
YUMBORA_DECLARE_RECORD(TableModel);
YUMBORA_DECLARE_RECORD(BusineesModel);
YUMBORA_DECLARE_RECORD(CustomerModel);
YUMBORA_DECLARE_RECORD(RestaurantDetailModel);

}  // namespace yumbora
