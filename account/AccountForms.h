#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "network/AppConstants.h"
#include "platform/foundation/Json.h"
#include "ui/AccountProgressOverlay.h"
#include "ui/PublishedBinding.h"

namespace yumbora {

// The focus of the account forms' fields.
enum class Field { name, email, mobile, password, refferalCode };

// `text` without leading and trailing spaces and tabs (line breaks stay).
std::string trimmingSpacesAndTabs(std::string_view text);
bool isBlankEntry(std::string_view text);
// An address of the form name@domain.tld (a top-level part of two letters or more) with no white space.
bool isValidEmailAddress(std::string_view text);
// Characters as a person sees them.
std::size_t entryLength(std::string_view text);
// A whole number in base 10 with an optional sign, fitting 64 bits, and not 0.
bool isPhoneNumberPresent(std::string_view text);

// The parameters of an account request with "role_id" added.
platform::foundation::Json withRoleId(platform::foundation::Json parameters);
// The stored push registration token, or nothing.
std::optional<std::string> storedPushToken();
// The users base: the service API's "users/".
std::string usersBaseURL();

// Sets a stored flag ("is_login", "is_welecome").
void storeAccountFlag(std::string_view key, bool value);
bool storedAccountFlag(std::string_view key);

}  // namespace yumbora
