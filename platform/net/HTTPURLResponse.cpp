/*
 * Renders a response as text for reading, with chosen header values hidden.
 */
#include "platform/net/HTTPURLResponse.h"

#include <algorithm>

namespace platform::net {

std::string HTTPURLResponse::description(std::initializer_list<std::string_view> withheld) const {
  std::string text = url_ + " { Status Code: " + std::to_string(statusCode_) + ", Headers {";
  for (const auto& [name, value] : headers_.fields()) {
    // Names match without regard to case, so withholding "set-cookie" also hides the value of
    // "Set-Cookie"; the name itself still shows.
    bool hide = std::any_of(withheld.begin(), withheld.end(),
                            [&field = name](std::string_view w) { return equalsIgnoringCase(w, field); });
    text += " " + name + " = " + (hide ? std::string("<withheld>") : value) + ";";
  }
  text += " } }";
  return text;
}

}  // namespace platform::net
