/*
 * Holds the entry checks, request helpers and stored flags shared by the account forms. The text
 * checks work on the caller's characters and keep no state, while the flags go through the
 * standard user defaults on each call, so a stored change is seen by the next reader.
 */
#include "account/AccountForms.h"

#include <charconv>

#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/Validation.h"

namespace yumbora {

namespace {
// The service also accepts long top-level domains (".online", ".london"), so the last part has no upper limit.
constexpr const char* kEmailPattern = "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}";
}  // namespace

std::string trimmingSpacesAndTabs(std::string_view text) {
  // Line breaks are left out of the set to trim, so an entry of spaces counts as blank but a lone
  // line break does not.
  return platform::foundation::text::trimmingCharacters(text, [](char32_t c) {
    return c != U'\n' && c != U'\r' && c != 0x0B && c != 0x0C && c != 0x85 && c != 0x2028 && c != 0x2029 &&
           platform::foundation::text::isWhitespaceOrNewline(c);
  });
}

bool isBlankEntry(std::string_view text) { return trimmingSpacesAndTabs(text).empty(); }

bool isValidEmailAddress(std::string_view text) {
  for (char c : text)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return false;
  return Validation{.format = kEmailPattern}.validate(text, true);
}

std::size_t entryLength(std::string_view text) { return platform::foundation::text::characterCount(text); }

bool isPhoneNumberPresent(std::string_view text) {
  std::string_view digits = text;
  // Only one sign is dropped, so +-5 fails at the digit check.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty()) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  std::int64_t value = 0;
  // from_chars reads a leading minus but not a plus, so the plus is skipped. +123 gives 123 and
  // passes; +0 gives zero and a number too large for 64 bits reports an error, so both fail.
  auto [end, error] = std::from_chars(text.data() + (text.front() == '+' ? 1 : 0), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value != 0;
}

platform::foundation::Json withRoleId(platform::foundation::Json parameters) {
  parameters["role_id"] = kCustomerRoleId;
  return parameters;
}

std::optional<std::string> storedPushToken() { return StoredValues::deviceToken(); }

std::string usersBaseURL() { return AppConstants::usersURL(); }

void storeAccountFlag(std::string_view key, bool value) {
  platform::foundation::UserDefaults::standard().set(key, value);
}
bool storedAccountFlag(std::string_view key) { return platform::foundation::UserDefaults::standard().flag(key); }

}  // namespace yumbora
