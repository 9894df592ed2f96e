/*
 * Builds the JSON answer to a lookup from a map of versions by bundle identifier, unless a raw
 * body is set, which then takes its place. One mutex guards both, so an answer never mixes two
 * states.
 */
#include "service/StoreLookupService.h"

#include "config/BuildConfig.h"

namespace standin {

StoreLookupService::StoreLookupService() {
  versions_[std::string(yumbora::config::bundleIdentifier())] = std::string(yumbora::config::shortVersion());
}

void StoreLookupService::setVersion(const std::string& bundleId, Json version) {
  std::lock_guard lock(mutex_);
  versions_[bundleId] = std::move(version);
}

void StoreLookupService::remove(const std::string& bundleId) {
  std::lock_guard lock(mutex_);
  versions_.erase(bundleId);
}

void StoreLookupService::setRawAnswer(std::optional<std::string> body) {
  std::lock_guard lock(mutex_);
  raw_ = std::move(body);
}

std::string StoreLookupService::answer(const std::string& bundleId) const {
  std::lock_guard lock(mutex_);
  // Comes before the list, so even an empty raw text is answered as it is.
  if (raw_) return *raw_;
  auto results = Json::array();
  if (auto found = versions_.find(bundleId); found != versions_.end())
    results.push_back(Json{{"bundleId", bundleId}, {"version", found->second}});
  return Json{{"resultCount", results.size()}, {"results", results}}.dump();
}

}  // namespace standin
