#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/Answer.h"
#include "service/FormBody.h"

namespace standin {

// One request as an endpoint sees it.
struct Call {
  std::string method;
  std::vector<std::string> pathValues;    // the segments matched by "{}" in the route
  Params params;                          // the query of a GET, the form or multipart fields otherwise
  std::optional<std::int64_t> caller;     // the signed-in customer, from the session token alone
  std::string baseUrl;                    // "http://127.0.0.1:PORT", for media addresses
  std::optional<TokenPair> issuedTokens;  // set by sign-in and sign-up

  const std::string* param(const std::string& name) const {
    auto found = params.find(name);
    return found == params.end() ? nullptr : &found->second;
  }
};

}  // namespace standin
