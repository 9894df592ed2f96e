#include "models/OrderRecords.h"

#include "models/FieldTable.h"

namespace yumbora {

using namespace fields;

// Nested members are read "reviews", "cart_view", "restaurant", "card_view",
// then "surcharges"; any of them failing fails the order.
YUMBORA_DEFINE_RECORD(
    OrderModel, integer("id", &OrderModel::id, 30), integer("restaurant_id", &OrderModel::restaurantId, 25),
    text("order_number", &OrderModel::orderNo, 2), text("created", &OrderModel::created, 34),
    text("voucher_code", &OrderModel::voucherCode, 1), text("modified", &OrderModel::modified, 35),
    text("order_type", &OrderModel::orderType, 11), text("preparation", &OrderModel::preparation, 29),
    text("status", &OrderModel::status, 31), text("order_description", &OrderModel::orderDesription, 13),
    text("payment_method", &OrderModel::paymentMethod, 14), text("delivery_date", &OrderModel::deliveryDate, 15),
    text("delivery_time", &OrderModel::deliveryTime, 17), text("address", &OrderModel::address, 33),
    text("failed_reason", &OrderModel::failedReason, 16),
    text("delivery_instruction", &OrderModel::deliveryInstruction, 27), text("table_no", &OrderModel::tableNo, 20),
    integer("no_of_guest", &OrderModel::noOfGuest, 21), record("reviews", &OrderModel::review, Nested::Pass, 23),
    list("cart_view", &OrderModel::arrCarts, Nested::Pass, 12),
    record("restaurant", &OrderModel::restaurant, Nested::Pass, 37),
    record("card_view", &OrderModel::cardDetails, Nested::Pass, 26),
    float64("reward_offer", &OrderModel::rewardOffer, 22), float64("wallet_amount", &OrderModel::walletAmount, 24),
    float64("finalReview", &OrderModel::finalReview, 36), float64("offer_percentage", &OrderModel::offerPercentage, 6),
    float64("tax_amount", &OrderModel::taxAmount, 19), float64("order_grand_total", &OrderModel::GrandTotal, 3),
    float64("charity_amount", &OrderModel::charity, 8), float64("driver_tip", &OrderModel::driverTip, 18),
    float64("order_sub_total", &OrderModel::SubTotal, 4), float64("offer_amount", &OrderModel::OfferPrice, 7),
    float64("voucher_amount", &OrderModel::voucherAmount, 9), float64("delivery_charge", &OrderModel::DeliveryFee, 5),
    float64("service_charge", &OrderModel::ServiceCharge, 10), float64("rating", &OrderModel::rating, 32),
    list("surcharges", &OrderModel::surcharges, Nested::Pass, 38), text("order_point", &OrderModel::orderpoint, 28))

}  // namespace yumbora
