#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/RemoteConfigBackend.h"

namespace platform::services {

// Tests: serves the template it holds, or fails; publishing a new template tells the listener. Answers
// come on the calling thread; with `holdFetches` they wait for answerFetches().
class ScriptedRemoteConfigBackend final : public RemoteConfigBackend {
public:
  bool holdFetches = false;

  void fetch(FetchCompletion completion) override;
  void listen(std::function<std::int64_t()> knownVersion, ChangeHandler onChange) override;
  void stopListening() override;

  // Sets a value (a new template version) without telling the listener.
  void setValue(const std::string& key, std::string value);
  void removeValue(const std::string& key);
  // Sets a value and tells the listener, as the service pushes an update.
  void publish(const std::string& key, std::string value);
  // The listener reports an error.
  void failListening(std::string description);
  // The next fetches fail with this description (nothing: they succeed again).
  void failFetches(std::optional<std::string> description) { fetchFailure_ = std::move(description); }
  void answerFetches();

  int fetchCount() const { return fetches_; }
  bool isListening() const { return static_cast<bool>(onChange_); }
  const RemoteConfigTemplate& currentTemplate() const { return template_; }

private:
  RemoteConfigTemplate template_;
  std::optional<std::string> fetchFailure_;
  std::vector<FetchCompletion> pending_;
  ChangeHandler onChange_;
  int fetches_ = 0;
};

}  // namespace platform::services
