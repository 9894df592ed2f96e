/*
 * Copies the whole basket to the service after a change, with one request under way at a time.
 * syncCartWithServer starts a send or marks one as pending; mirrorAnswered then sends again, stops
 * or schedules a retry. Each send reads the lines afresh, so a retry carries the basket of that
 * moment, not the one that failed.
 */
#include "cart/CartLineEntries.h"
#include "cart/CartManager.h"
#include "cart/EngineRequest.h"
#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/foundation/Log.h"

namespace yumbora {

void CartManager::syncCartWithServer() {
  if (!StoredValues::customerId()) return;
  // A new change gets a full set of attempts, even if earlier failures had used them up.
  mirrorFailures_ = 0;
  if (mirrorInFlight_) {
    // The answer of the request under way sends the basket as it is then.
    mirrorPending_ = true;
    return;
  }
  mirrorRetry_.cancel();
  sendMirror();
}

void CartManager::sendMirror() {
  auto customer = StoredValues::customerId();
  if (!customer) return;
  mirrorInFlight_ = true;
  mirrorPending_ = false;
  auto engine = anchor_.ref();
  if (arrCartItem.empty()) {
    sendEngineRequest<GenericModel>(
        Json::object(), {}, AppConstants::cartDeleteAllURL(), HTTPMethod::DELETE, engine,
        [this](std::optional<GenericModel> record, auto, bool ok) {
          platform::foundation::logLine("Status Code: " + std::to_string(record ? record->code : 0));
          mirrorAnswered(ok && record.has_value());
        });
    return;
  }
  Json lines = Json::array();
  for (const auto& line : arrCartItem) {
    auto entry = cartLineEntry(*line, restaurant.get().id, line->itemQuauntity);
    entry["customer_id"] = *customer;
    lines.push_back(std::move(entry));
  }
  Json parameters = Json::object();
  parameters["customer_id"] = *customer;
  parameters["carts"] = percentEncodedCartsText(lines);
  sendEngineRequest<std::vector<std::shared_ptr<UserCartModel>>>(
      parameters, {}, AppConstants::cartBulkURL(), HTTPMethod::POST, engine,
      [this](std::optional<std::vector<std::shared_ptr<UserCartModel>>> record, auto, bool ok) {
        platform::foundation::logLine("Status Code: " + (record ? std::to_string(record->size()) + " lines" : ""));
        mirrorAnswered(ok && record.has_value());
      });
}

void CartManager::mirrorAnswered(bool delivered) {
  mirrorInFlight_ = false;
  // A pending change goes out at once whatever the answer was, and a failure here isn't counted,
  // because the basket it carried is already out of date.
  if (mirrorPending_) {
    sendMirror();
    return;
  }
  if (delivered) {
    mirrorFailures_ = 0;
    return;
  }
  // The basket on the device stands; the service gets the latest one a little later.
  if (++mirrorFailures_ >= kMirrorAttempts) return;
  auto engine = anchor_.ref();
  // With kMirrorAttempts at 3, the first and second failures each schedule a retry; the third
  // gives up until the next sync resets the count.
  mirrorRetry_ = platform::foundation::RunLoop::main().postDelayed(kMirrorRetryDelay, [this, engine] {
    // The engine reference is tested first, because the flag is a member and can be read only
    // while the engine lives.
    if (!engine || mirrorInFlight_) return;
    sendMirror();
  });
}

}  // namespace yumbora
