#include "service/Endpoints.h"

namespace standin {

std::optional<std::int64_t> parseId(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

namespace {

std::optional<Answer> refuseUnlessCaller(const Call& call, std::int64_t named) {
  if (!call.caller) return Answer::failure(401, "Unauthenticated.");
  if (*call.caller != named) return Answer::failure(403, "This account is not yours.");
  return std::nullopt;
}

}  // namespace

std::optional<Answer> refuseForeignCustomer(const Call& call) {
  const auto* named = call.param("customer_id");
  if (!named || named->empty() || *named == "0") return std::nullopt;
  auto id = parseId(*named);
  if (!id) return Answer::failure(403, "This account is not yours.");
  return refuseUnlessCaller(call, *id);
}

std::optional<Answer> refuseForeignPathId(const Call& call, std::string_view pathId) {
  auto id = parseId(pathId);
  if (!id) return Answer::failure(404, "No such account.");
  return refuseUnlessCaller(call, *id);
}

void resolveMediaLinks(Json& json, const std::string& baseUrl) {
  static constexpr std::string_view prefix = "{media}";
  if (json.is_string()) {
    const auto& text = json.get_ref<const std::string&>();
    if (text.starts_with(prefix)) json = baseUrl + "/media" + text.substr(prefix.size());
  } else if (json.is_structured()) {
    for (auto& member : json) resolveMediaLinks(member, baseUrl);
  }
}

}  // namespace standin
