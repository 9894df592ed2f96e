#include <algorithm>
#include <cctype>

#include "service/Endpoints.h"
#include "service/ServiceContext.h"

namespace standin {

namespace {

std::string normalisedPostcode(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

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
  auto findPostcode = [&context](Call& call) {
    std::string wanted = call.pathValues.empty() ? std::string() : normalisedPostcode(call.pathValues.front());
    for (auto& postcode : context.store.records("postcode"))
      if (normalisedPostcode(postcode.value("post_code", "")) == wanted && !wanted.empty()) return Answer::ok(postcode);
    return Answer::failure(404, "We could not find that postcode.");
  };
  router.add("GET", publicApi("postcodes/find/{}"), Access::Anyone, findPostcode);
  router.add("GET", publicApi("postcodes/find"), Access::Anyone, findPostcode);
}

}  // namespace standin
