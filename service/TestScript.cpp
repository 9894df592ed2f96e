/*
 * Keeps the scripted answers and the held endpoints that tests set, and matches requests against
 * them. A request is meant to pass waitWhileHeld first and then take, which hands out a copy of
 * the matching answer and counts its use. One mutex guards both collections, and a condition
 * variable wakes waiting requests when a hold ends.
 */
#include "service/TestScript.h"

namespace standin {

namespace {

// Strips slashes at both ends, so "/users/me/" and "users/me" compare equal.
std::string withoutTrailingSlash(std::string_view path) {
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return std::string(path);
}

bool keyMatches(const std::string& key, std::string_view path) {
  if (!key.empty() && key.back() == '*') {
    auto prefix = withoutTrailingSlash(std::string_view(key).substr(0, key.size() - 1));
    return withoutTrailingSlash(path).starts_with(prefix);
  }
  return withoutTrailingSlash(key) == withoutTrailingSlash(path);
}

}  // namespace

std::optional<ScriptedAnswer> ScriptedAnswer::fromJson(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  ScriptedAnswer answer;
  if (json.contains("status")) {
    if (!json["status"].is_number_integer()) return std::nullopt;
    answer.status = json["status"].get<int>();
    if (answer.status < 100 || answer.status > 599) return std::nullopt;
  }
  if (json.contains("body_kind")) {
    if (!json["body_kind"].is_string()) return std::nullopt;
    auto kind = json["body_kind"].get<std::string>();
    if (kind == "json")
      answer.kind = BodyKind::Json;
    else if (kind == "plain")
      answer.kind = BodyKind::Plain;
    else if (kind == "malformed")
      answer.kind = BodyKind::Malformed;
    else
      return std::nullopt;
  }
  // Text is taken as it is; any other JSON value is turned into its text.
  if (json.contains("body"))
    answer.body = json["body"].is_string() ? json["body"].get<std::string>() : json["body"].dump();
  if (json.contains("delay_ms")) {
    if (!json["delay_ms"].is_number_integer() || json["delay_ms"].get<long long>() < 0) return std::nullopt;
    answer.delay = std::chrono::milliseconds(json["delay_ms"].get<long long>());
  }
  if (json.contains("drop")) {
    if (!json["drop"].is_boolean()) return std::nullopt;
    answer.dropConnection = json["drop"].get<bool>();
  }
  if (json.contains("times")) {
    if (!json["times"].is_number_integer()) return std::nullopt;
    answer.times = json["times"].get<int>();
  }
  return answer;
}

void TestScript::set(const std::string& endpoint, ScriptedAnswer answer) {
  std::lock_guard lock(mutex_);
  answers_[endpoint] = std::move(answer);
}

void TestScript::clear(const std::string& endpoint) {
  std::lock_guard lock(mutex_);
  answers_.erase(endpoint);
}

void TestScript::clearAll() {
  {
    std::lock_guard lock(mutex_);
    answers_.clear();
    held_.clear();
  }
  // Notified after the lock is released, so woken requests need not wait for it.
  released_.notify_all();
}

void TestScript::hold(const std::string& endpoint) {
  std::lock_guard lock(mutex_);
  held_.push_back(endpoint);
}

void TestScript::release(const std::string& endpoint) {
  {
    std::lock_guard lock(mutex_);
    // Removes every copy, so one release ends a hold that was set twice.
    std::erase(held_, endpoint);
  }
  released_.notify_all();
}

bool TestScript::heldLocked(std::string_view fullPath, std::string_view apiRelativePath) const {
  for (const auto& key : held_)
    if (keyMatches(key, apiRelativePath) || keyMatches(key, fullPath)) return true;
  return false;
}

void TestScript::waitWhileHeld(std::string_view fullPath, std::string_view apiRelativePath,
                               std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // The condition is checked again at each wake-up, as another endpoint may have been released.
  // When the limit passes the request simply goes on.
  released_.wait_for(lock, limit, [&] { return !heldLocked(fullPath, apiRelativePath); });
}

std::optional<ScriptedAnswer> TestScript::take(std::string_view fullPath, std::string_view apiRelativePath) {
  std::lock_guard lock(mutex_);
  for (auto it = answers_.begin(); it != answers_.end(); ++it) {
    if (!keyMatches(it->first, apiRelativePath) && !keyMatches(it->first, fullPath)) continue;
    ScriptedAnswer answer = it->second;
    // With times at 2, the first use leaves 1 and the second erases the entry. Zero and negative
    // counts never run down.
    if (it->second.times > 0 && --it->second.times == 0) answers_.erase(it);
    return answer;
  }
  return std::nullopt;
}

}  // namespace standin
