/*
 * Ties JSON keys to members for a restaurant and the smaller records around it, such as opening
 * times, payment methods, surcharges and tables. RestaurantDetailModel brings many of them
 * together, and each nested row decides how far a fault travels: Nested::Drop loses just that
 * member, Nested::Pass fails the enclosing record. The effects combine: a malformed "table_status"
 * fails its table, but the restaurant drops the table and survives. A malformed "business" fails
 * the restaurant, and then also an order or favourite that holds it, while a booking drops it. Row
 * order matters, since it sets which fault is reported first.
 */
#include "models/RestaurantRecords.h"

#include "models/FieldTable.h"

namespace yumbora {

using namespace fields;

// Each key is the restaurant's own opening-time key with "pick_" in front:
// "pick_monday_first_opentime" here, "monday_first_opentime" in RestaurantDetailModel. A day has
// two opening and two closing times plus a status, and its rows list both openings before both
// closings, so a pair is first with first, not neighbour with neighbour. The times stay as text;
// nothing here parses them or checks that opening comes before closing. Keys are plain strings, so
// the compiler does not notice a key tied to the wrong day's member.
YUMBORA_DEFINE_RECORD(PickupTiming, text("pick_monday_first_opentime", &PickupTiming::mondayFirstOpentime, 1),
                      text("pick_monday_second_opentime", &PickupTiming::mondaySecondOpentime, 2),
                      text("pick_monday_first_closetime", &PickupTiming::mondayFirstClosetime, 3),
                      text("pick_monday_second_closetime", &PickupTiming::mondaySecondClosetime, 4),
                      text("pick_tuesday_first_opentime", &PickupTiming::tuesdayFirstOpentime, 5),
                      text("pick_tuesday_second_opentime", &PickupTiming::tuesdaySecondOpentime, 6),
                      text("pick_tuesday_first_closetime", &PickupTiming::tuesdayFirstClosetime, 7),
                      text("pick_tuesday_second_closetime", &PickupTiming::tuesdaySecondClosetime, 8),
                      text("pick_wednesday_first_opentime", &PickupTiming::wednesdayFirstOpentime, 9),
                      text("pick_wednesday_second_opentime", &PickupTiming::wednesdaySecondOpentime, 10),
                      text("pick_wednesday_first_closetime", &PickupTiming::wednesdayFirstClosetime, 11),
                      text("pick_wednesday_second_closetime", &PickupTiming::wednesdaySecondClosetime, 12),
                      text("pick_thursday_first_opentime", &PickupTiming::thursdayFirstOpentime, 13),
                      text("pick_thursday_second_opentime", &PickupTiming::thursdaySecondOpentime, 14),
                      text("pick_thursday_first_closetime", &PickupTiming::thursdayFirstClosetime, 15),
                      text("pick_thursday_second_closetime", &PickupTiming::thursdaySecondClosetime, 16),
                      text("pick_friday_first_opentime", &PickupTiming::fridayFirstOpentime, 17),
                      text("pick_friday_second_opentime", &PickupTiming::fridaySecondOpentime, 18),
                      text("pick_friday_first_closetime", &PickupTiming::fridayFirstClosetime, 19),
                      text("pick_friday_second_closetime", &PickupTiming::fridaySecondClosetime, 20),
                      text("pick_saturday_first_opentime", &PickupTiming::saturdayFirstOpentime, 21),
                      text("pick_saturday_second_opentime", &PickupTiming::saturdaySecondOpentime, 22),
                      text("pick_saturday_first_closetime", &PickupTiming::saturdayFirstClosetime, 23),
                      text("pick_saturday_second_closetime", &PickupTiming::saturdaySecondClosetime, 24),
                      text("pick_sunday_first_opentime", &PickupTiming::sundayFirstOpentime, 25),
                      text("pick_sunday_second_opentime", &PickupTiming::sundaySecondOpentime, 26),
                      text("pick_sunday_first_closetime", &PickupTiming::sundayFirstClosetime, 27),
                      text("pick_sunday_second_closetime", &PickupTiming::sundaySecondClosetime, 28),
                      text("pick_monday_status", &PickupTiming::mondayStatus, 29),
                      text("pick_tuesday_status", &PickupTiming::tuesdayStatus, 30),
                      text("pick_wednesday_status", &PickupTiming::wednesdayStatus, 31),
                      text("pick_thursday_status", &PickupTiming::thursdayStatus, 32),
                      text("pick_friday_status", &PickupTiming::fridayStatus, 33),
                      text("pick_saturday_status", &PickupTiming::saturdayStatus, 34),
                      text("pick_sunday_status", &PickupTiming::sundayStatus, 35), )

YUMBORA_DEFINE_RECORD(TimeSlotModel, text("dayaftertomorrow", &TimeSlotModel::dayAfterTomorrow, 1),
                      text("tomorrow", &TimeSlotModel::tomorrow, 2), text("today", &TimeSlotModel::today, 3))

// A malformed half never fails the slots answer.
YUMBORA_DEFINE_RECORD(OrderTimesModel, reference("pickup", &OrderTimesModel::pickup, Nested::Drop, 1),
                      reference("delivery", &OrderTimesModel::delivery, Nested::Drop, 2))

YUMBORA_DEFINE_RECORD(PaymentMethodModel, text("payment_method_name", &PaymentMethodModel::methodName, 1),
                      text("ios_status", &PaymentMethodModel::iosStatus, 2),
                      text("dinein_ios_status", &PaymentMethodModel::dineinIosStatus, 3))

YUMBORA_DEFINE_RECORD(SurchargeModel, integer("id", &SurchargeModel::id, 1),
                      float64("surcharge_amount", &SurchargeModel::surchargeAmount, 2),
                      text("surcharge_name", &SurchargeModel::surchargeName, 3))

YUMBORA_DEFINE_RECORD(PromotionModel, text("image_url", &PromotionModel::imageUrl, 1))

YUMBORA_DEFINE_RECORD(OfferTextModel, text("offer_name", &OfferTextModel::offerName, 1))

YUMBORA_DEFINE_RECORD(TableStatusModel, text("status", &TableStatusModel::status, 1),
                      integer("id", &TableStatusModel::id, 2), text("top_color", &TableStatusModel::topColor, 3),
                      text("bottom_color", &TableStatusModel::bottomColor, 4))

YUMBORA_DEFINE_RECORD(TableModel, integer("id", &TableModel::id, 1), text("number", &TableModel::number, 2),
                      text("floor_name", &TableModel::floorName, 3),
                      record("table_status", &TableModel::tableStatus, Nested::Pass, 4),
                      integer("table_status_id", &TableModel::tableStatusId, 5),
                      integer("floor_id", &TableModel::floorId, 6))

YUMBORA_DEFINE_RECORD(BusineesModel, integer("id", &BusineesModel::id, 1),
                      integer("connect_service", &BusineesModel::connectService, 2),
                      text("connect_stripe_public_key", &BusineesModel::connectStripePublicKey, 3))

YUMBORA_DEFINE_RECORD(CustomerModel, text("name", &CustomerModel::name, 1), integer("id", &CustomerModel::id, 2),
                      text("mobile", &CustomerModel::mobile, 3), text("email", &CustomerModel::email, 4))

// Rows in declared order, except that the pass-on members read last
// ("promotions", "offer_texts", "cuisine_list") come after "business": the
// nested reads run "allergies", "business",
// "promotions", "offer_texts", "cuisine_list", which decides the error
// reported when several are broken.
YUMBORA_DEFINE_RECORD(RestaurantDetailModel, text("image_type", &RestaurantDetailModel::imageType, 10),
                      // Collection times that are not an object ("", [1]) read as none, as a missing member does.
                      record("restaurant_timing", &RestaurantDetailModel::pickTimeList, Nested::Drop, 4),
                      text("contact_address", &RestaurantDetailModel::address, 14),
                      text("currency", &RestaurantDetailModel::currency, 33),
                      text("food_rating", &RestaurantDetailModel::foodRating, 46),
                      text("restaurant_name", &RestaurantDetailModel::restaurantName, 47),
                      text("restaurant_about", &RestaurantDetailModel::description, 49),
                      text("restaurant_phone", &RestaurantDetailModel::phoneNumber, 50),
                      text("contact_phone", &RestaurantDetailModel::contactphone, 15),
                      text("image_url", &RestaurantDetailModel::logo, 16),
                      float64("minimum_order", &RestaurantDetailModel::minimumOrder, 48),
                      text("reward_option", &RestaurantDetailModel::rewardOption, 25),
                      text("status", &RestaurantDetailModel::status, 37),
                      integer("driver_tip", &RestaurantDetailModel::tipEnabled, 23),
                      float64("distance", &RestaurantDetailModel::distance, 40),
                      float64("deliveryCharges", &RestaurantDetailModel::deliveryCharges, 34),
                      text("delivery_charge", &RestaurantDetailModel::delivery_charge, 41),
                      integer("servicecharge_picked", &RestaurantDetailModel::serviceChargePickup, 26),
                      integer("servicecharge_delivery", &RestaurantDetailModel::serviceChargeDelivery, 27),
                      integer("service_charge_type", &RestaurantDetailModel::serviceChargeType, 30),
                      float64("dinein_service_charge", &RestaurantDetailModel::dineInServiceCharge, 28),
                      text("dinein_service_charge_type", &RestaurantDetailModel::dineInServiceChargeType, 29),
                      float64("service_charge", &RestaurantDetailModel::serviceCharge, 31),
                      float64("restaurant_tax", &RestaurantDetailModel::restaurantTax, 18),
                      integer("gratuity", &RestaurantDetailModel::gratuity, 35),
                      text("dinein_wallet_payment", &RestaurantDetailModel::dineInWalletPayment, 20),
                      text("wallet_payment", &RestaurantDetailModel::walletPayment, 19),
                      text("first_user", &RestaurantDetailModel::firstUser, 32),
                      text("sourcelatitude", &RestaurantDetailModel::latitude, 51),
                      text("sourcelongitude", &RestaurantDetailModel::longlitude, 52),
                      text("restaurant_delivery", &RestaurantDetailModel::restaurantDelivery, 21),
                      text("restaurant_pickup", &RestaurantDetailModel::restaurantPickup, 22),
                      text("currentStatus", &RestaurantDetailModel::currentStatus, 36),
                      float64("paypal_minimum_order", &RestaurantDetailModel::paypalMinOrder, 88),
                      float64("card_minimum_order", &RestaurantDetailModel::cardMinOrder, 89),
                      integer("id", &RestaurantDetailModel::id, 95), text("seo_url", &RestaurantDetailModel::seoURL, 1),
                      text("monday_first_opentime", &RestaurantDetailModel::mondayFirstOpentime, 53),
                      text("monday_second_opentime", &RestaurantDetailModel::mondaySecondOpentime, 54),
                      text("monday_first_closetime", &RestaurantDetailModel::mondayFirstClosetime, 55),
                      text("monday_second_closetime", &RestaurantDetailModel::mondaySecondClosetime, 56),
                      text("tuesday_first_opentime", &RestaurantDetailModel::tuesdayFirstOpentime, 57),
                      text("tuesday_second_opentime", &RestaurantDetailModel::tuesdaySecondOpentime, 58),
                      text("tuesday_first_closetime", &RestaurantDetailModel::tuesdayFirstClosetime, 59),
                      text("tuesday_second_closetime", &RestaurantDetailModel::tuesdaySecondClosetime, 60),
                      text("wednesday_first_opentime", &RestaurantDetailModel::wednesdayFirstOpentime, 61),
                      text("wednesday_second_opentime", &RestaurantDetailModel::wednesdaySecondOpentime, 62),
                      text("wednesday_first_closetime", &RestaurantDetailModel::wednesdayFirstClosetime, 63),
                      text("wednesday_second_closetime", &RestaurantDetailModel::wednesdaySecondClosetime, 64),
                      text("thursday_first_opentime", &RestaurantDetailModel::thursdayFirstOpentime, 65),
                      text("thursday_second_opentime", &RestaurantDetailModel::thursdaySecondOpentime, 66),
                      text("thursday_first_closetime", &RestaurantDetailModel::thursdayFirstClosetime, 67),
                      text("thursday_second_closetime", &RestaurantDetailModel::thursdaySecondClosetime, 68),
                      text("friday_first_opentime", &RestaurantDetailModel::fridayFirstOpentime, 69),
                      text("friday_second_opentime", &RestaurantDetailModel::fridaySecondOpentime, 70),
                      text("friday_first_closetime", &RestaurantDetailModel::fridayFirstClosetime, 71),
                      text("friday_second_closetime", &RestaurantDetailModel::fridaySecondClosetime, 72),
                      text("saturday_first_opentime", &RestaurantDetailModel::saturdayFirstOpentime, 73),
                      text("saturday_second_opentime", &RestaurantDetailModel::saturdaySecondOpentime, 74),
                      text("saturday_first_closetime", &RestaurantDetailModel::saturdayFirstClosetime, 75),
                      text("saturday_second_closetime", &RestaurantDetailModel::saturdaySecondClosetime, 76),
                      text("sunday_first_opentime", &RestaurantDetailModel::sundayFirstOpentime, 77),
                      text("sunday_second_opentime", &RestaurantDetailModel::sundaySecondOpentime, 78),
                      text("sunday_first_closetime", &RestaurantDetailModel::sundayFirstClosetime, 79),
                      text("sunday_second_closetime", &RestaurantDetailModel::sundaySecondClosetime, 80),
                      text("monday_status", &RestaurantDetailModel::mondayStatus, 81),
                      text("tuesday_status", &RestaurantDetailModel::tuesdayStatus, 82),
                      text("wednesday_status", &RestaurantDetailModel::wednesdayStatus, 83),
                      text("thursday_status", &RestaurantDetailModel::thursdayStatus, 84),
                      text("friday_status", &RestaurantDetailModel::fridayStatus, 85),
                      text("saturday_status", &RestaurantDetailModel::saturdayStatus, 86),
                      text("sunday_status", &RestaurantDetailModel::sundayStatus, 87),
                      text("restaurant_booktable", &RestaurantDetailModel::bookTable, 9),
                      text("online_order", &RestaurantDetailModel::online, 17),
                      list("payment_methods", &RestaurantDetailModel::arrPayments, Nested::Drop, 24),
                      text("order_email", &RestaurantDetailModel::emailId, 8),
                      text("dine_in", &RestaurantDetailModel::dineIn, 5),
                      text("facebook_login", &RestaurantDetailModel::FacebookLogin, 11),
                      text("apple_login", &RestaurantDetailModel::AppleLogin, 12),
                      text("google_login", &RestaurantDetailModel::GoogleLogin, 13),
                      text("restaurant_status", &RestaurantDetailModel::restaurantStatus, 3),
                      integer("close", &RestaurantDetailModel::close, 94),
                      integer("is_favourite", &RestaurantDetailModel::isFavourite, 93),
                      integerFromDouble("total_reviews", &RestaurantDetailModel::totalReviews, 7),
                      float64("average_rating", &RestaurantDetailModel::averageRating, 6),
                      textList("allergies", &RestaurantDetailModel::allergies, 38),
                      record("business", &RestaurantDetailModel::business, Nested::Pass, 39),
                      record("table", &RestaurantDetailModel::table, Nested::Drop, 96),
                      integer("total_orders", &RestaurantDetailModel::totalOrders, 92),
                      record("epos_customer", &RestaurantDetailModel::eposCustomer, Nested::Drop, 97),
                      list("surcharges", &RestaurantDetailModel::surcharges, Nested::Drop, 42),
                      integer("no_of_guest", &RestaurantDetailModel::noOfGuest, 98),
                      text("promotion", &RestaurantDetailModel::promotion, 43),
                      text("estimate_time", &RestaurantDetailModel::estimatetime, 99),
                      text("pickup_estimate_time", &RestaurantDetailModel::pickupestimatetime, 100),
                      integer("free_delivery", &RestaurantDetailModel::freedelivery, 101),
                      text("meta_description", &RestaurantDetailModel::metadescription, 102),
                      text("restaurant_cuisine", &RestaurantDetailModel::restaurantcuisine, 103),
                      text("new", &RestaurantDetailModel::new_, 44),
                      text("restaurant_dietary", &RestaurantDetailModel::restaurantDietary, 2),
                      list("promotions", &RestaurantDetailModel::arrPromotionList, Nested::Pass, 91),
                      list("offer_texts", &RestaurantDetailModel::arrOfferTexts, Nested::Pass, 90),
                      textList("cuisine_list", &RestaurantDetailModel::cuisineLists, 45))

}  // namespace yumbora
