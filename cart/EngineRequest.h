#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/APIManager.h"
#include "platform/foundation/DispatchQueue.h"

namespace yumbora {

// One request of the basket engine: a form body (a GET's query), the record decoded from the whole
// answer. `onMain` runs on the main queue with the decoded record (or none), the parsed answer and
// whether the request succeeded; never when the engine behind `alive` has gone. Offline and an ended
// session arrive as failures, so a screen waiting on the outcome always hears one.
template <class T, class OnMain>
void sendEngineRequest(const platform::foundation::Json& parameters, const std::vector<std::string>& pathComponents,
                       const std::string& url, HTTPMethod method, std::weak_ptr<bool> alive, OnMain onMain) {
  APIManager().requestBuilder<T>(
      parameters, std::nullopt, pathComponents, url, method, BodyType::formURLEncoded, false,
      [alive = std::move(alive), onMain = std::move(onMain)](std::string message, std::optional<T> record,
                                                             std::optional<platform::foundation::Json> json) mutable {
        platform::foundation::DispatchQueue::main().async([alive, onMain = std::move(onMain), ok = message.empty(),
                                                           record = std::move(record),
                                                           json = std::move(json)]() mutable {
          if (alive.expired()) return;
          onMain(std::move(record), std::move(json), ok);
        });
      });
}

}  // namespace yumbora
