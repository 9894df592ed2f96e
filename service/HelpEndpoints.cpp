// Help topics of the account screens and the FAQs of the public pages.
#include "service/AccountDataEndpoints.h"
#include "service/Endpoints.h"

namespace standin {

void registerHelpEndpoints(Router& router, ServiceContext& context) {
  router.add("GET", api("account-help"), Access::Anyone, [&context](Call&) {
    Json answer = Json::array();
    for (auto& topic : context.store.records("account_help")) answer.push_back(std::move(topic));
    return Answer::ok(std::move(answer));
  });
  router.add("GET", publicApi("faqs/home"), Access::Anyone, [&context](Call&) {
    auto faqs = context.store.setting("faqs");
    if (!faqs || !faqs->is_object()) return Answer::ok(Json{{"id", 0}, {"data", Json::array()}});
    return Answer::ok(*faqs);
  });
}

}  // namespace standin
