#include "network/InFlightReads.h"

#include "network/AppConstants.h"
#include "network/LogRedaction.h"
#include "platform/foundation/Log.h"

namespace yumbora {

using platform::net::Bytes;
using platform::net::DataTaskCompletion;
using platform::net::HTTPURLResponse;
using platform::net::URLError;
using platform::net::URLRequest;

namespace {

// Everything that shapes what is sent and what is accepted back.
std::string keyOf(const URLRequest& request) {
  std::string key = request.httpMethod() + ' ' + request.url() + '\n';
  for (const auto& [name, value] : request.allHTTPHeaderFields().fields()) key += name + ": " + value + '\n';
  key += std::to_string(request.timeoutInterval()) + ' ' + std::to_string(request.totalTimeoutInterval()) + ' ' +
         std::to_string(request.maximumBodyBytes()) + ' ' + std::to_string(int(request.cachePolicy())) + '\n';
  if (const auto& body = request.httpBody()) key.append(body->begin(), body->end());
  return key;
}

}  // namespace

InFlightReads& InFlightReads::shared() {
  static InFlightReads* reads = new InFlightReads(platform::net::URLSession::shared());
  return *reads;
}

bool InFlightReads::isRead(const URLRequest& request) {
  if (request.waitsForEvents()) return false;
  if (request.httpMethod() == "GET") return true;
  // The nearby search is a POST for its long form body; it changes nothing.
  return request.httpMethod() == "POST" && request.url() == AppConstants::nearbyRestaurantsURL();
}

void InFlightReads::send(URLRequest request, DataTaskCompletion completion) {
  if (!isRead(request)) {
    session_.dataTask(std::move(request), std::move(completion))->resume();
    return;
  }
  std::string key = keyOf(request);
  bool joined = false;
  {
    std::lock_guard lock(mutex_);
    auto [waiting, first] = waiting_.try_emplace(key);
    waiting->second.push_back(std::move(completion));
    joined = !first;
  }
  if (joined) {
    // Each asker still logs the exchange as its answer comes; this says they were one.
    platform::foundation::logDetail("Joins the same read in flight: " + withholdSecretsInURL(request.url()));
    return;
  }
  session_
      .dataTask(std::move(request),
                [this, key](std::optional<Bytes> body, std::optional<HTTPURLResponse> response,
                            std::optional<URLError> error) {
                  answered(key, std::move(body), std::move(response), std::move(error));
                })
      ->resume();
}

void InFlightReads::answered(const std::string& key, std::optional<Bytes> body, std::optional<HTTPURLResponse> response,
                             std::optional<URLError> error) {
  std::vector<DataTaskCompletion> askers;
  {
    std::lock_guard lock(mutex_);
    auto waiting = waiting_.find(key);
    if (waiting == waiting_.end()) return;
    askers = std::move(waiting->second);
    waiting_.erase(waiting);
  }
  // Each asker its own copy; the last takes the outcome itself.
  for (std::size_t i = 0; i + 1 < askers.size(); ++i) askers[i](body, response, error);
  if (!askers.empty()) askers.back()(std::move(body), std::move(response), std::move(error));
}

}  // namespace yumbora
