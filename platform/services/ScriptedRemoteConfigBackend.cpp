/*
 * Serves one in-memory template and calls back on the calling thread, at once or, while
 * holdFetches is set, when answerFetches() runs. Edits raise the version; publish() also notifies
 * the listening client.
 */
#include "platform/services/ScriptedRemoteConfigBackend.h"

namespace platform::services {

void ScriptedRemoteConfigBackend::fetch(FetchCompletion completion) {
  ++fetches_;
  if (holdFetches) {
    pending_.push_back(std::move(completion));
    return;
  }
  if (fetchFailure_) return completion(std::nullopt, ServiceError{*fetchFailure_});
  completion(template_, std::nullopt);
}

void ScriptedRemoteConfigBackend::answerFetches() {
  // Taken out first, so a completion that fetches again joins a new list, not the one being
  // walked.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& completion : pending) {
    // Failure and template are read now, so changes made while a fetch was held show in its
    // answer.
    if (fetchFailure_)
      completion(std::nullopt, ServiceError{*fetchFailure_});
    else
      completion(template_, std::nullopt);
  }
}

void ScriptedRemoteConfigBackend::listen(std::function<std::int64_t()>, ChangeHandler onChange) {
  // The first handler stays until stopListening().
  if (!onChange_) onChange_ = std::move(onChange);
}

void ScriptedRemoteConfigBackend::stopListening() { onChange_ = nullptr; }

void ScriptedRemoteConfigBackend::setValue(const std::string& key, std::string value) {
  template_.values[key] = std::move(value);
  ++template_.version;
}

void ScriptedRemoteConfigBackend::removeValue(const std::string& key) {
  template_.values.erase(key);
  ++template_.version;
}

void ScriptedRemoteConfigBackend::publish(const std::string& key, std::string value) {
  setValue(key, std::move(value));
  if (onChange_) onChange_(template_.version, std::nullopt);
}

void ScriptedRemoteConfigBackend::failListening(std::string description) {
  if (onChange_) onChange_(std::nullopt, ServiceError{std::move(description)});
}

}  // namespace platform::services
