#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Json.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The focus of the account forms' fields.
enum class Field { name, email, mobile, password, refferalCode };

// The account's role in every "users/" request.
inline constexpr int kCustomerRoleId = 5;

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

// A two-way binding to a published property of a view model the binding keeps alive.
template <class Owner, class T>
platform::ui::Binding<T> publishedBinding(std::shared_ptr<Owner> owner, platform::ui::Published<T> Owner::*member) {
  return platform::ui::Binding<T>([owner, member] { return ((*owner).*member).get(); },
                                  [owner, member](T value) { ((*owner).*member).set(std::move(value)); });
}

// White at half opacity over the whole screen with the tinted spinner at twice its size; takes every touch.
platform::ui::AnyView AccountProgressOverlay();

// Sets a stored flag ("is_login", "is_welecome").
void storeAccountFlag(std::string_view key, bool value);
bool storedAccountFlag(std::string_view key);

}  // namespace yumbora
