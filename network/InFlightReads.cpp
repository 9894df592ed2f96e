#include "network/InFlightReads.h"

#include "network/AppConstants.h"
#include "network/LogRedaction.h"
#include "platform/foundation/DispatchQueue.h"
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
    {
      // What it changes may change what the reads answered before it would answer now.
      std::lock_guard lock(mutex_);
      answered_.clear();
    }
    session_.dataTask(std::move(request), std::move(completion))->resume();
    return;
  }
  std::string key = keyOf(request);
  bool joined = false;
  std::shared_ptr<const Outcome> outcome;
  {
    std::lock_guard lock(mutex_);
    if (auto answered = answered_.find(key); answered != answered_.end()) {
      outcome = answered->second.outcome;
    } else {
      auto [waiting, first] = waiting_.try_emplace(key);
      waiting->second.push_back(std::move(completion));
      joined = !first;
    }
  }
  if (outcome) {
    // Answered before the main queue turned again: this asker is of the same moment as the first.
    platform::foundation::logDetail("Shares the read just answered: " + withholdSecretsInURL(request.url()));
    session_.delegateQueue().async([outcome, completion = std::move(completion)]() mutable {
      completion(outcome->body, outcome->response, outcome->error);
    });
    return;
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
    // Kept until the main queue turns: posted before the askers' own completions post theirs, so a read asked
    // once an answer was seen on the main queue goes out anew.
    const std::uint64_t number = ++answers_;
    answered_[key] = {number, std::make_shared<const Outcome>(Outcome{body, response, error})};
    platform::foundation::DispatchQueue::main().async([this, key, number] { forgetAnswered(key, number); });
  }
  // Each asker its own copy; the last takes the outcome itself.
  for (std::size_t i = 0; i + 1 < askers.size(); ++i) askers[i](body, response, error);
  if (!askers.empty()) askers.back()(std::move(body), std::move(response), std::move(error));
}

void InFlightReads::forgetAnswered(const std::string& key, std::uint64_t answer) {
  std::lock_guard lock(mutex_);
  if (auto answered = answered_.find(key); answered != answered_.end() && answered->second.number == answer)
    answered_.erase(answered);
}

}  // namespace yumbora
