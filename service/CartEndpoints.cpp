#include "service/Endpoints.h"
#include "service/JsonBody.h"
#include "service/OrderPricing.h"
#include "service/ServiceContext.h"

namespace standin {

namespace {

std::string cartKey(std::int64_t customerId) { return "cart:" + std::to_string(customerId); }

}  // namespace

void registerCartEndpoints(Router& router, ServiceContext& context) {
  // The basket the customer left on the service: its lines, as the app stored them. Nobody signed in has an
  // empty basket.
  router.add("GET", api("cart"), Access::Anyone, [&context](Call& call) {
    if (auto refusal = refuseForeignCustomer(call)) return *refusal;
    if (!call.caller) return Answer::ok(Json::array());
    auto lines = context.store.setting(cartKey(*call.caller));
    return Answer::ok(lines && lines->is_array() ? *lines : Json::array());
  });
  // The whole basket of the app replaces the one kept here.
  router.add(
      "POST", api("cart/cart-bulk"), Access::Customer,
      [&context](Call& call) {
        if (auto refusal = refuseForeignCustomer(call)) return *refusal;
        const auto* carts = call.param("carts");
        auto lines = carts ? order_pricing::readCarts(*carts) : std::nullopt;
        if (!lines) return Answer::failure(400, "The basket could not be read.");
        Json kept = Json::array();
        for (auto& line : *lines) {
          if (!line.is_object()) return Answer::failure(400, "The basket could not be read.");
          line.erase("customer_id");
          kept.push_back(std::move(line));
        }
        context.store.putSetting(cartKey(*call.caller), kept);
        return Answer::ok(kept);
      },
      std::nullopt, kBasketBodyBytes);
  router.add("DELETE", api("cart/delete-all"), Access::Customer, [&context](Call& call) {
    context.store.putSetting(cartKey(*call.caller), Json::array());
    return Answer::ok(Json{{"code", 200}, {"message", "The basket is empty."}});
  });
  if (!context.testMode) return;
  // Puts a basket on the service for a customer, as another device would have left it.
  router.add("POST", "/test-mode/cart", Access::Anyone, [&context](Call& call) {
    const auto* customer = call.param("customer_id");
    const auto* lines = call.param("lines");
    auto id = customer ? parseId(*customer) : std::nullopt;
    auto json = lines ? parseJsonBody(*lines) : std::nullopt;
    if (!id || !json || !json->is_array())
      return Answer::failure(400, "A basket needs a \"customer_id\" and \"lines\".");
    context.store.putSetting(cartKey(*id), *json);
    return Answer::ok(Json::object());
  });
}

}  // namespace standin
