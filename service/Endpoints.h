#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/BuildConfig.h"
#include "service/Answer.h"
#include "service/Call.h"

namespace standin {

// Full paths of the two API roots.
inline std::string api(std::string_view path) { return std::string(yumbora::config::apiPath()) + std::string(path); }
inline std::string publicApi(std::string_view path) {
  return std::string(yumbora::config::publicApiPath()) + std::string(path);
}

// Strict decimal integer; nothing for anything else.
std::optional<std::int64_t> parseId(std::string_view text);
// A record's member as a whole number, whether stored as a number or as its text; 0 for anything else.
std::int64_t wholeMember(const Json& record, const char* key);

// The "customer_id" a request names, checked against the caller: a missing,
// empty or "0" id names nobody. Gives the refusal to answer, if any: 401 when
// an id is named without a session, 403 when it is someone else's.
std::optional<Answer> refuseForeignCustomer(const Call& call);
// The same for an id taken from the path.
std::optional<Answer> refuseForeignPathId(const Call& call, std::string_view pathId);

// Replaces the "{media}" prefix of the picture links in `json` ("image_url",
// "banner_image", "..._image") by the service's media address; other texts,
// such as what a diner wrote, are left as they are.
void resolveMediaLinks(Json& json, const std::string& baseUrl);

}  // namespace standin
