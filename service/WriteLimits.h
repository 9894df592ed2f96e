#pragma once

#include <optional>
#include <string>

#include "service/Attempts.h"
#include "service/Router.h"

namespace standin {

// Keeps each route's WriteLimit: a write past one is refused (429, with the seconds to wait), and an
// accepted one is counted, in the transaction of the write itself.
class WriteLimits {
public:
  explicit WriteLimits(Attempts& attempts) : attempts_(attempts) {}

  std::optional<Answer> refusal(const Router::Route& route, const Call& call);
  void count(const Router::Route& route, const Call& call);

private:
  template <typename Each>
  void forEachRule(const Router::Route& route, const Call& call, Each each);

  Attempts& attempts_;
};

}  // namespace standin
