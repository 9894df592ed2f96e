/*
 * Turns the basket into an order request, sends it and leads the answer to a payment. placeOrder
 * settles the cases that need no request, then keeps the completion in orderAction and posts the
 * parameters. onPlaceOrderResponse reports the outcome at once or, for Stripe, goes on through
 * createPaymentIntent and confirmCardPayment, which report in its place. orderAction and orderData
 * carry the state between these answers. The Apple Pay intent is a separate call with its own
 * completion.
 */
#include "cart/CartLineEntries.h"
#include "cart/CartManager.h"
#include "cart/EngineRequest.h"
#include "models/MoneyText.h"
#include "network/AppConstants.h"
#include "network/DictionaryHelpers.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

using platform::foundation::format;

namespace {

std::string lowerName(const std::string& text) { return platform::foundation::text::lowercased(text); }

}  // namespace

// The offer check and the placement share these parameters; forPlacement adds the reward, voucher,
// offer, surcharge and payment fields. Totals are copied as they stand, so they must be up to date
// before the call.
OrderParameters CartManager::buildOrderParameters(bool forPlacement) const {
  Json p = Json::object();
  const auto& r = restaurant.get();
  // Customer fields need both the login flag and stored user data; otherwise their keys are left
  // out, not sent empty.
  if (platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin))
    if (auto user = StoredValues::userData()) {
      p["customer_id"] = user->id;
      p["customer_name"] = user->firstName + " " + user->lastName;
      p["customer_email"] = user->username;
      p["customer_phone"] = user->phoneNumber;
    }
  p["order_description"] = note;
  p["service_charge"] = serviceFee;
  p["is_favourite"] = "0";
  p["type"] = "iOS";
  p["status"] = "Pending";
  Json lines = Json::array();
  for (const auto& line : arrCartItem)
    if (line) lines.push_back(cartLineEntry(*line, r.id, line->itemQuauntity));
  // Offer lines go with their own offerQty, not the basket quantity, and are left out when a
  // voucher is selected, so an order doesn't carry both benefits.
  if (!selectedVoucher)
    for (const auto& line : arrOfferCart)
      if (line) lines.push_back(cartLineEntry(*line, r.id, line->offerQty));
  if (forPlacement) {
    // Points below 1, or no reward data, go as an empty text. Both arms are wrapped in Json
    // because a number and a text share no type for the conditional.
    p["order_point"] = rewrdData && rewrdData->orderPoint >= 1 ? Json(rewrdData->orderPoint) : Json("");
    if (isPointsRedeemed) {
      p["reward_offer"] = format("%.2f", rewrdData ? rewrdData->rewardPoint : 0.0);
      p["reward_offer_percentage"] = format("%.2f", rewrdData ? rewrdData->rewardPercentage : 0.0);
      p["reward_used"] = "Y";
    } else {
      p["reward_offer"] = "";
      p["reward_offer_percentage"] = "";
      p["reward_used"] = "N";
    }
    // The defaults make sure all five keys are sent. At most one of voucher and offer then
    // overwrites its own keys, and the voucher wins.
    p["voucher_code"] = "";
    p["voucher_amount"] = 0.0;
    p["voucher_percentage"] = 0.0;
    p["offer_amount"] = 0.0;
    p["offer_percentage"] = 0.0;
    if (selectedVoucher) {
      p["voucher_code"] = selectedVoucher->voucherCode;
      // This is the worked-out discount, not the voucher's face value: 10 percent on a subtotal of
      // 40 goes as amount 4 with percentage 10.
      p["voucher_amount"] = offerDiscount;
      p["voucher_percentage"] = voucherPr;
    } else if (AppliedOffer) {
      p["offer_amount"] = AppliedOffer->offerAmount;
      p["offer_percentage"] = AppliedOffer->offerPercentage;
    }
    if (!r.surcharges.empty()) {
      Json list = Json::array();
      double sum = 0;
      for (const auto& surcharge : r.surcharges) {
        if (!surcharge) continue;
        list.push_back(Json{{"id", surcharge->id},
                            {"surcharge_amount", surcharge->surchargeAmount},
                            {"surcharge_name", surcharge->surchargeName}});
        // Null entries are skipped in both the list and the sum, so the two agree: 0.50 and 1.25
        // give 1.75.
        sum += surcharge->surchargeAmount;
      }
      // The list travels as JSON text inside the parameters. If it can't be written, its key is
      // missing but the summed amount is still sent.
      if (auto written = platform::foundation::writeJson(list, {.pretty = true, .sortedKeys = true}); written.text)
        p["surcharges"] = *written.text;
      p["surcharge_amount"] = sum;
    }
    if (selectedPaymentMethod) {
      const auto& m = *selectedPaymentMethod;
      if (lowerName(m) == "wallet") {
        p["payment_method"] = "Wallet";
        p["paid_full"] = "Yes";
        p["payment_wallet"] = "Yes";
        p["split_payment"] = "No";
        // The wallet pays the whole total, so the amount must include the charity gift when one is
        // applied.
        p["wallet_amount"] = isCharityApplied ? grandTotalWithCharity : grandTotal;
      } else {
        p["payment_wallet"] = "No";
        p["paid_full"] = "";
      }
      if (m == "Stripe") {
        p["payment_method"] = "Stripe";
        p["card_id"] = selectedCard ? selectedCard->id : 0;
      }
      if (m == "Apple Pay") p["payment_method"] = "Apple Pay";
      // Only cod goes as "NP". Other methods go as "P", Stripe too, although its payment intent is
      // asked for only after this order is answered.
      if (lowerName(m) == "cod") {
        p["payment_method"] = "cod";
        p["payment_status"] = "NP";
      } else {
        p["payment_status"] = "P";
      }
      if (lowerName(m) == "paypal") p["payment_method"] = "paypal";
    }
  }
  p["carts"] = percentEncodedCartsText(lines);
  p["restaurant_id"] = r.id;
  p["order_grand_total"] = grandTotal;
  p["order_sub_total"] = subTotal;
  p["delivery_instruction"] = "";
  p["order_type"] = isDeliverySelected ? "delivery" : "pickup";
  if (!isDeliverySelected) {
    p["delivery_id"] = "";
    p["delivery_charge"] = 0.0;
  } else {
    p["driver_tip"] = driverTip;
    // Json on both arms keeps the fallback an integer 0; a bare 0 would be converted to the
    // charge's own number type.
    p["delivery_charge"] = address ? Json(address->deliveryCharge) : Json(0);
    p["flat_no"] = address ? address->flatNo : "";
    // The single space is what the joined form gives when both address and zipcode are empty.
    p["address"] = address ? address->address + " " + address->zipcode : " ";
    p["destination_latitude"] = address ? address->latitude : "";
    p["destination_longitude"] = address ? address->longitude : "";
  }
  p["dont_bell"] = "0";
  p["delivery_date"] = platform::foundation::DateFormatter("yyyy-MM-dd").string(deliveryDate);
  // The slot is recognised by its exact title, so rewording that title where slots are made would
  // send these orders as "later". With no slot chosen, the order also goes as "later", with an
  // empty time.
  if (time_ && time_->title == "As soon as possible") {
    p["assoonas"] = "now";
    p["delivery_time"] = platform::foundation::DateFormatter("hh:mm a").string(platform::foundation::Date::now());
  } else {
    p["assoonas"] = "later";
    p["delivery_time"] = time_ ? time_->title : "";
  }
  p["tax_amount"] = restaurantTax;
  p["tax_percentage"] = r.restaurantTax;
  if (isCharityApplied) {
    auto settings = StoredValues::siteSettings();
    p["charity_message"] = settings ? settings->charityMessage : "";
    p["charity_amount"] = settings ? Json(settings->charityAmount) : Json(0);
  } else {
    p["charity_message"] = "";
    p["charity_amount"] = 0.0;
  }
  return p;
}

namespace {

CartManager::OrderOutcome refusedOrder(std::string message) {
  return {.step = CartManager::OrderOutcome::Step::refused, .message = std::move(message)};
}

}  // namespace

void CartManager::placeOrder(OrderAction completion) {
  // An empty completion becomes one that does nothing, so the early returns below can call it
  // without a test.
  if (!completion) completion = [](const OrderOutcome&) {};
  if (!selectedPaymentMethod) return completion(refusedOrder(""));
  const auto& method = *selectedPaymentMethod;
  auto settings = StoredValues::siteSettings();
  if (settings && settings->orderVerify == 1 && lowerName(method) == "cod") {
    if (const auto asked = requiredVerification(settings->orderVerifyType, StoredValues::userData());
        asked != OTPType::none) {
      // Published before the outcome is reported, so a caller that reacts to verifyFirst already
      // finds the right kind of verification.
      verifyUserViewType.set(asked);
      return completion({.step = OrderOutcome::Step::verifyFirst});
    }
  }
  const auto& r = restaurant.get();
  // A minimum of 0 means there is none. With 10 set, a subtotal of 9.50 is refused and 10.00 goes
  // through; fees don't help to reach it, as only subTotal counts.
  if (method == "Stripe" && r.cardMinOrder > 0 && subTotal < r.cardMinOrder)
    return completion(refusedOrder("Restaurant minimum order for card is " + moneyText(r.cardMinOrder)));
  if (method == "Paypal" && r.paypalMinOrder > 0 && subTotal < r.paypalMinOrder)
    return completion(refusedOrder("Restaurant minimum order for paypal is " + moneyText(r.paypalMinOrder)));
  // Moved only after the last refusal, since those still call completion directly. From here on
  // the answer handlers report through orderAction.
  orderAction = std::move(completion);
  sendEngineRequest<OrderModel>(
      buildOrderParameters(true), {}, AppConstants::apiBase() + "orders/", HTTPMethod::POST, anchor_.ref(),
      [this](std::optional<OrderModel> order, auto, bool) { onPlaceOrderResponse(std::move(order)); });
}

void CartManager::onPlaceOrderResponse(std::optional<OrderModel> order) {
  if (!order) {
    if (orderAction) orderAction(refusedOrder("Order failed!!"));
    return;
  }
  // Stored before the branch below, because createPaymentIntent takes the order id from it and
  // confirmCardPayment puts it in the outcome.
  orderData = order;
  // The method in the service's answer decides the path, not the one selected on the device. A
  // Stripe order isn't reported as placed until its intent has arrived.
  if (order->paymentMethod == "Stripe") return createPaymentIntent();
  if (orderAction)
    orderAction({.step = OrderOutcome::Step::placed, .applePay = order->paymentMethod == "Apple Pay", .order = order});
}

void CartManager::createPaymentIntent() {
  if (!selectedCard) {
    // A card order needs the card to charge: the diner picks one and pays again.
    if (orderAction) orderAction(refusedOrder("Payment failed!!"));
    return;
  }
  Json parameters = Json::object();
  // The amount goes as text with two decimals: 12.5 becomes "12.50".
  parameters["amount"] = format("%0.2f", grandTotalWithCharity);
  parameters["restaurant_id"] = restaurant.get().id;
  if (auto customer = StoredValues::customerId()) parameters["customer_id"] = *customer;
  parameters["order_id"] = orderData ? orderData->id : 0;
  parameters["stripe_token_id"] = selectedCard->stripeToken;
  // Left out when empty, so the service doesn't receive a blank customer id.
  if (!selectedCard->stripeCustomerId.empty()) parameters["stripe_customer_id"] = selectedCard->stripeCustomerId;
  parameters["service_type"] = "connect";
  sendEngineRequest<GenericModel>(
      parameters, {}, AppConstants::paymentIntentURL(), HTTPMethod::POST, anchor_.ref(),
      [this](auto, std::optional<Json> answer, bool) { confirmCardPayment(std::move(answer)); });
}

// Reads the raw JSON instead of the decoded record. An answer that isn't an object, or has no
// payment_intent_id, counts as a failed payment.
void CartManager::confirmCardPayment(std::optional<Json> answer) {
  std::optional<std::string> secret;
  if (answer && answer->is_object()) secret = stringValue(*answer, "payment_intent_id");
  if (!secret) {
    if (orderAction) orderAction(refusedOrder("Payment failed!!"));
    return;
  }
  // The checkout screen confirms the intent once, with the return URL, and finishes what it needs.
  if (orderAction) orderAction({.step = OrderOutcome::Step::placed, .clientSecret = *secret, .order = orderData});
}

// Reports to the caller's completion, not to orderAction, which hears of an Apple Pay order when
// it is placed. Call it after that, since orderData supplies the order id and 0 is sent without
// it. The completion must not be empty.
void CartManager::createApplePayIntent(std::function<void(bool, std::string)> completion) {
  Json parameters = Json::object();
  parameters["amount"] = format("%0.2f", grandTotalWithCharity);
  parameters["restaurant_id"] = restaurant.get().id;
  if (auto customer = StoredValues::customerId()) parameters["customer_id"] = *customer;
  parameters["order_id"] = orderData ? orderData->id : 0;
  sendEngineRequest<GenericModel>(parameters, {}, AppConstants::applePaymentIntentURL(), HTTPMethod::POST,
                                  anchor_.ref(),
                                  [completion = std::move(completion)](auto, std::optional<Json> answer, bool) {
                                    std::optional<std::string> secret;
                                    if (answer && answer->is_object())
                                      secret = stringValue(*answer, "payment_intent_id");
                                    if (secret)
                                      completion(true, *secret);
                                    else
                                      completion(false, "");
                                  });
}

}  // namespace yumbora
