#include "service/Endpoints.h"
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
  if (!context.testMode) return;
  // Puts a basket on the service for a customer, as another device would have left it.
  router.add("POST", "/test-mode/cart", Access::Anyone, [&context](Call& call) {
    const auto* customer = call.param("customer_id");
    const auto* lines = call.param("lines");
    auto id = customer ? parseId(*customer) : std::nullopt;
    auto json = lines ? Json::parse(*lines, nullptr, false) : Json();
    if (!id || !json.is_array()) return Answer::failure(400, "A basket needs a \"customer_id\" and \"lines\".");
    context.store.putSetting(cartKey(*id), json);
    return Answer::ok(Json::object());
  });
}

}  // namespace standin
