#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/Answer.h"

namespace standin {

// A scripted answer for one endpoint, used only in test mode.
struct ScriptedAnswer {
  enum class BodyKind {
    Json,       // `body` is JSON text, sent by the protocol (encrypted on 200)
    Plain,      // `body` is sent exactly as given, never encrypted
    Malformed,  // a cut-off JSON text, encrypted on 200, so it restores but does not parse
  };

  int status = 200;
  BodyKind kind = BodyKind::Json;
  std::string body = "{}";
  std::chrono::milliseconds delay{0};
  bool dropConnection = false;  // the connection closes before the answer's body
  int times = -1;               // how many requests it answers; -1 until cleared

  // Reads {"status", "body_kind": "json"|"plain"|"malformed", "body" (text or
  // JSON), "delay_ms", "drop", "times"}; nothing when a member has the wrong kind.
  static std::optional<ScriptedAnswer> fromJson(const Json& json);
};

// Scripted answers keyed by endpoint: the request path relative to the service
// API path ("users/me/"), or the full path for other roots. A key ending in
// "*" matches every path that starts with what precedes it.
class TestScript {
public:
  void set(const std::string& endpoint, ScriptedAnswer answer);
  void clear(const std::string& endpoint);
  void clearAll();

  // The answer for this request, counting one use of it.
  std::optional<ScriptedAnswer> take(std::string_view fullPath, std::string_view apiRelativePath);

  // Requests to a held endpoint wait, before any scripted or real answer, until it is released (or `limit`
  // passed), so a test can act while an answer is on its way.
  void hold(const std::string& endpoint);
  void release(const std::string& endpoint);
  void waitWhileHeld(std::string_view fullPath, std::string_view apiRelativePath,
                     std::chrono::milliseconds limit = std::chrono::seconds(60));

private:
  bool heldLocked(std::string_view fullPath, std::string_view apiRelativePath) const;

  std::mutex mutex_;
  std::condition_variable released_;
  std::map<std::string, ScriptedAnswer> answers_;
  std::vector<std::string> held_;
};

}  // namespace standin
