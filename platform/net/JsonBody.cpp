/*
 * Parses an optional body as JSON in place, without copying its bytes first, and folds a missing
 * body and a failed parse into the same null.
 */
#include "platform/net/JsonBody.h"

#include <string_view>

#include "platform/foundation/JsonText.h"

namespace platform::net {

platform::foundation::Json jsonBody(const std::optional<Bytes>& body) {
  if (!body) return nullptr;
  auto parsed =
      platform::foundation::parseJson(std::string_view(reinterpret_cast<const char*>(body->data()), body->size()));
  return parsed.value ? std::move(*parsed.value) : platform::foundation::Json(nullptr);
}

}  // namespace platform::net
