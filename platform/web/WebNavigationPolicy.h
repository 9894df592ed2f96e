#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

enum class NavigationDecision {
  Load,         // shown in the web view
  OpenOutside,  // handed to the outside opener
  Refuse,       // neither
};

// Where a navigation may go: pages of the allowed origins load inside the app; any other https address
// leaves the app; everything else (plain http elsewhere, file:, javascript:, data:, a text that is no
// address) is refused.
struct WebNavigationPolicy {
  // Origins as "scheme://host[:port]" (a path after them is ignored).
  std::vector<std::string> allowedOrigins;

  NavigationDecision decide(std::string_view address) const;
};

// "scheme://host[:port]" of an absolute http or https address, with the default port left out; nothing for
// anything else.
std::optional<std::string> originOf(std::string_view address);

// `reference` (an href, possibly relative) resolved against the absolute `base`; nothing when it cannot be.
std::optional<std::string> resolveAddress(std::string_view base, std::string_view reference);

}  // namespace platform::web
