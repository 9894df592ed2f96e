#include "service/Endpoints.h"
#include "service/PostcodeTable.h"
#include "service/ServiceContext.h"

namespace standin {

void registerSettingsEndpoints(Router& router, ServiceContext& context) {
  router.add("GET", api("site-settings"), Access::Anyone,
             [&context](Call&) { return Answer::ok(context.store.setting("site_settings").value_or(Json::object())); });
  router.add("GET", api("referrals"), Access::Anyone, [&context](Call&) {
    return Answer::ok(context.store.setting("referral_settings").value_or(Json::object()));
  });
  router.add("GET", api("dietaries"), Access::Anyone, [&context](Call&) {
    auto list = Json::array();
    for (auto& dietary : context.store.records("dietary")) list.push_back(dietary);
    return Answer::ok(list);
  });
  // A text that is not shaped like a postcode (an empty one too) and a postcode outside the demo town are
  // told apart, so the diner knows whether to retype it.
  auto findPostcode = [&context](Call& call) {
    std::string typed = call.pathValues.empty() ? std::string() : call.pathValues.front();
    if (!PostcodeTable::isWellFormed(typed)) return Answer::failure(404, "Invalid Post Code");
    if (auto postcode = PostcodeTable(context.store).find(typed)) return Answer::ok(*postcode);
    return Answer::failure(404, "We could not find that postcode.");
  };
  router.add("GET", publicApi("postcodes/find/{}"), Access::Anyone, findPostcode);
  router.add("GET", publicApi("postcodes/find"), Access::Anyone, findPostcode);
}

}  // namespace standin
