#pragma once

#include <optional>
#include <string>

#include "app/Page.h"
#include "platform/foundation/Json.h"

namespace yumbora {

// The page automation's "open-page" names: the case's name as text (its default payload), or an object with
// "page" and a "payload" for the pages that take one here ("myorder": "orderhistryType", "orderhistory" or
// "dineorderhistroy", and optionally "restuarantData", the restaurant the list is for as the service writes a
// restaurant). Nothing, with the reason in `error`, for anything else.
std::optional<Page> automationPage(const platform::foundation::Json& named, std::string* error = nullptr);

}  // namespace yumbora
