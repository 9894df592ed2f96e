#pragma once

// How the account view model sends a request: the definition of ProfileViewModels::send, included by the
// files that implement its request methods.

#include "account/ProfileViewModels.h"
#include "network/APIManager.h"
#include "network/RequestBuilding.h"
#include "platform/foundation/DispatchQueue.h"

namespace yumbora {

template <class T>
void ProfileViewModels::send(const std::string& url, HTTPMethod method, platform::foundation::Json parameters,
                             std::vector<std::string> pathComponents,
                             std::function<void(ProfileViewModels&, Reply<T>)> apply) {
  APIManager().requestBuilder<T>(
      parameters, std::nullopt, pathComponents, url, method, BodyType::formURLEncoded, false,
      [self = shared_from_this(), apply = std::move(apply)](std::string message, std::optional<T> record,
                                                            std::optional<platform::foundation::Json> json) mutable {
        platform::foundation::DispatchQueue::main().async(
            [self = std::move(self), apply = std::move(apply),
             reply = Reply<T>{std::move(message), std::move(record), std::move(json)}]() mutable {
              apply(*self, std::move(reply));
            });
      });
}

}  // namespace yumbora
