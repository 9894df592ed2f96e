#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/APIManager.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/WeakReference.h"

namespace yumbora {

class CartManager;

// One request of the basket engine: a form body (a GET's query), the record decoded from the whole
// answer. `onMain` runs on the main queue with the decoded record (or none), the parsed answer and
// whether the request succeeded; never when the engine behind `engine` has gone. Offline and an ended
// session arrive as failures, so a screen waiting on the outcome always hears one.
template <class T, class OnMain>
void sendEngineRequest(const platform::foundation::Json& parameters, const std::vector<std::string>& pathComponents,
                       const std::string& url, HTTPMethod method, platform::foundation::WeakRef<CartManager> engine,
                       OnMain onMain) {
  APIManager().requestBuilder<T>(
      parameters, std::nullopt, pathComponents, url, method, BodyType::formURLEncoded, false,
      [engine, onMain = std::move(onMain)](std::string message, std::optional<T> record,
                                           std::optional<platform::foundation::Json> json) mutable {
        platform::foundation::DispatchQueue::main().async([engine, onMain = std::move(onMain), ok = message.empty(),
                                                           record = std::move(record),
                                                           json = std::move(json)]() mutable {
          if (!engine) return;
          onMain(std::move(record), std::move(json), ok);
        });
      });
}

}  // namespace yumbora
