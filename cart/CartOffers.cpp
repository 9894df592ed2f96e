/*
 * Works out the basket's discount: a voucher checked on the device or, failing that, the offers
 * the service finds for the order. checkVoucherOffer clears the earlier result and lets
 * voucherRefusal test the voucher; an accepted one is applied without a request, otherwise
 * onOfferCheckAnswer takes the service's answer. Both paths set offerDiscount and offerText before
 * buildPriceBreakdown runs. A refused voucher's reason travels with the request and is reported
 * only after the breakdown is rebuilt.
 */
#include "cart/CartManager.h"
#include "cart/EngineRequest.h"
#include "models/MoneyText.h"
#include "network/AppConstants.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

namespace yumbora {

namespace {

std::string lowerMode(const std::string& text) { return platform::foundation::text::lowercased(text); }

}  // namespace

void CartManager::fetchOfferList(std::function<void()> completion) {
  Json parameters = Json::object();
  parameters["nopaginate"] = "1";
  parameters["restaurant_id"] = restaurant.get().id;
  sendEngineRequest<OfferAllModel>(
      parameters, {}, AppConstants::offerAllURL(), HTTPMethod::GET, anchor_.ref(),
      [this, completion = std::move(completion)](std::optional<OfferAllModel> record, auto, bool) {
        if (record) {
          // The user's vouchers replace the earlier list and the restaurant's follow them. Without
          // a record the old list stays, and completion runs either way, so it can't tell success
          // from failure.
          arrVoucherList = record->userVouchers;
          for (const auto& voucher : record->restaurantVouchers) arrVoucherList.push_back(voucher);
        }
        if (completion) completion();
      });
}

void CartManager::findVoucher(const std::string& code, MessageCompletion completion) {
  Json parameters = Json::object();
  parameters["restaurant_id"] = restaurant.get().id;
  parameters["delivery_date"] = platform::foundation::DateFormatter("yyyy-MM-dd").string(deliveryDate);
  sendEngineRequest<VoucherModel>(
      parameters, {code}, AppConstants::apiBase() + "vouchers/find/", HTTPMethod::POST, anchor_.ref(),
      [this, completion = std::move(completion)](std::optional<VoucherModel> voucher, auto, bool) {
        // The completion is called here without a test for an empty one, so callers must pass a
        // real function.
        if (!voucher) return completion("Invalid voucher!!");
        checkVoucherOffer(true, *voucher, completion);
      });
}

std::optional<std::string> CartManager::voucherRefusal(const VoucherModel& voucher) const {
  std::optional<std::string> pending;
  // Keeps the first reason only, so the order of the checks below decides which message the diner
  // reads.
  auto refuse = [&pending](std::string message) {
    if (!pending) pending = std::move(message);
  };
  // The weekday is checked only once the order type fits. The later checks still run after a
  // mismatch here, but can't replace its message.
  if (isDeliverySelected && voucher.deliveryType != 1)
    refuse("This voucher code is not valid for delivery orders.");
  else if (!isDeliverySelected && voucher.pickupType != 1)
    refuse("This voucher code is not valid for pickup orders.");
  else if (!voucher.day.empty()) {
    auto weekday =
        platform::foundation::text::lowercased(platform::foundation::DateFormatter("EEEE").string(deliveryDate));
    // The formatted day name is lowercased while voucher.day is searched as it stands, so its
    // names must be in lower case: "monday,friday" accepts a Monday.
    if (voucher.day.find(weekday) == std::string::npos) refuse("Voucher not applicable for selected date.");
  }
  if (subTotal < voucher.minimumValue)
    refuse("This Voucher Code is applicable on " + moneyText(voucher.minimumValue) + " Minimum order.");
  // A price voucher can't be worth more than the items: 10 off is refused at a subtotal of 9.50
  // and accepted at 10.
  if (voucher.offerValue > 0 && lowerMode(voucher.offerMode) == "price" && subTotal < voucher.offerValue)
    refuse(
        "Your order total is below the minimum amount required to use this voucher. Please increase your order total "
        "or use a different voucher code.");
  if (lowerMode(voucher.offerMode) == "free_delivery" && !isDeliverySelected)
    refuse("This voucher code is only applicable for delivery orders.");
  return pending;
}

void CartManager::applyVoucher(const VoucherModel& voucher) {
  offerText = "Voucher";
  // The value counts as money unless the mode says otherwise: on a subtotal of 40, a value of 10
  // takes off 10, but 4 in percentage mode.
  offerDiscount = voucher.offerValue;
  auto mode = lowerMode(voucher.offerMode);
  if (mode == "percentage") {
    offerDiscount = subTotal * voucher.offerValue / 100;
    voucherPr = voucher.offerValue;
    offerText = platform::foundation::format("Voucher (%.1f%@)", voucher.offerValue, "%");
  } else if (mode == "free_delivery") {
    offerText = "Voucher(Free Delivery)";
    // The discount equals the delivery charge, so the two cancel out; with no address there is no
    // charge to offset and it is 0.
    offerDiscount = address ? address->deliveryCharge : 0;
  }
  buildPriceBreakdown();
}

void CartManager::checkVoucherOffer(bool fromVoucherLookup, std::optional<VoucherModel> voucher,
                                    MessageCompletion completion) {
  AppliedOffer.reset();
  selectedVoucher.reset();
  // A discount from an earlier check never outlives this one.
  offerDiscount = 0;
  offerText = "Offer";
  std::optional<std::string> pending;
  if (voucher) {
    pending = voucherRefusal(*voucher);
    if (!pending) selectedVoucher = *voucher;
  }
  if (selectedVoucher) {
    applyVoucher(*selectedVoucher);
    if (completion) completion(std::nullopt);
    return;
  }
  // Reached with no voucher or a refused one. selectedVoucher is empty by now, so the parameters
  // also carry the lines held in arrOfferCart.
  sendEngineRequest<OfferCheckModel>(
      buildOrderParameters(false), {}, AppConstants::apiBase() + "order/offer-check/", HTTPMethod::POST, anchor_.ref(),
      [this, fromVoucherLookup, pending, completion](std::optional<OfferCheckModel> answer, auto, bool) {
        onOfferCheckAnswer(std::move(answer), fromVoucherLookup, pending, completion);
      });
}

void CartManager::onOfferCheckAnswer(std::optional<OfferCheckModel> answer, bool fromVoucherLookup,
                                     std::optional<std::string> pending, const MessageCompletion& completion) {
  AppliedOffer.reset();
  rewrdData.reset();
  if (answer) {
    rewrdData = answer;
    // Eligible offers are kept in AppliedOffer, but this branch sets no discount and leaves
    // arrOfferCart alone; only the other branch takes over the service's offer lines and amount.
    if (!answer->eligibleOffers.empty()) {
      AppliedOffer = answer;
      std::string listed = "Eligible offers:";
      for (const auto& line : answer->eligibleOffers)
        if (line) listed += " " + line->itemName + ";";
      platform::foundation::logLine(listed);
    } else {
      arrOfferCart = answer->appliedOffers;
      AppliedOffer = answer;
      if (answer->offerAmount > 0) {
        offerDiscount = answer->offerAmount;
        // The percentage serves only the label, since the amount arrives already worked out: 15
        // gives "Offer (15.0%)".
        offerText = answer->offerPercentage > 0
                        ? platform::foundation::format("Offer (%.1f%@)", answer->offerPercentage, "%")
                        : "Offer";
      } else {
        offerDiscount = 0;
      }
    }
  }
  buildPriceBreakdown();
  // A voucher lookup answers through its own completion. Other checks that reach the service
  // answer through cartAlertAction instead, with no message when nothing was refused.
  if (fromVoucherLookup) {
    if (completion) completion(pending);
  } else if (cartAlertAction) {
    cartAlertAction(pending);
  }
}

void CartManager::recheckVoucherOffer(bool fromVoucherLookup, std::optional<VoucherModel> voucher) {
  checkVoucherOffer(fromVoucherLookup, std::move(voucher), [](std::optional<std::string>) {});
}

}  // namespace yumbora
