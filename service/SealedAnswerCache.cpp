#include "service/SealedAnswerCache.h"

#include <algorithm>
#include <iterator>

#include "service/Router.h"

namespace standin {

std::optional<std::string> SealedAnswerCache::find(const std::string& key, std::uint64_t version) {
  std::lock_guard lock(mutex_);
  auto found = kept_.find(key);
  if (found == kept_.end()) return std::nullopt;
  if (found->second.version != version) {
    forget(found);
    return std::nullopt;
  }
  return found->second.sealed;
}

void SealedAnswerCache::keep(const std::string& key, std::uint64_t version, const std::string& sealed) {
  const auto cost = costOf(key, sealed);
  if (cost > mostBytes_ / 8) return;
  std::lock_guard lock(mutex_);
  if (auto found = kept_.find(key); found != kept_.end()) forget(found);
  while (bytes_ + cost > mostBytes_ && !order_.empty()) forget(kept_.find(order_.front()));
  order_.push_back(key);
  kept_[key] = {version, sealed, std::prev(order_.end())};
  bytes_ += cost;
}

std::size_t SealedAnswerCache::bytes() {
  std::lock_guard lock(mutex_);
  return bytes_;
}

// The key is held twice (the map and the order), beside the answer and the bookkeeping.
std::size_t SealedAnswerCache::costOf(const std::string& key, const std::string& sealed) {
  return 2 * key.size() + sealed.size() + 128;
}

void SealedAnswerCache::forget(std::unordered_map<std::string, Kept>::iterator found) {
  bytes_ -= costOf(found->first, found->second.sealed);
  order_.erase(found->second.place);
  kept_.erase(found);
}

void SealedAnswerCache::keepOnly(const std::vector<std::string>& known, Params& params) {
  std::erase_if(params, [&known](const auto& param) {
    return std::find(known.begin(), known.end(), param.first) == known.end();
  });
}

std::string SealedAnswerCache::keyOf(const std::string& method, const std::string& path,
                                     std::optional<std::int64_t> caller, const Params& params) {
  // The path as the router reads it: the slashes a client adds key no other copy.
  std::string key = method;
  key.append(" ");
  for (const auto& segment : Router::split(path)) key.append("/").append(segment);
  key.append("|").append(caller ? std::to_string(*caller) : "-");
  for (const auto& [name, value] : params)
    key.append("|").append(std::to_string(name.size())).append(":").append(name).append("=").append(value);
  return key;
}

}  // namespace standin
