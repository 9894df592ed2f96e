/*
 * Keeps sealed answers in memory, so that a repeated read can be sent without building it again. A
 * map finds an entry by its key and a list holds the keys from oldest to newest; forget takes an
 * entry out of both and lowers the byte count, which keeps the three in step. One mutex guards
 * them and the record of lately built keys. The service asks find first, then repeats once it has
 * built an answer, and calls keep when that gives true.
 */
#include "service/SealedAnswerCache.h"

#include <algorithm>
#include <iterator>

#include "service/Router.h"

namespace standin {

SealedAnswerCache::Sealed SealedAnswerCache::find(const std::string& key, std::uint64_t version) {
  Sealed stale;  // freed once the lock is released
  std::lock_guard lock(mutex_);
  auto found = kept_.find(key);
  if (found == kept_.end()) return nullptr;
  if (found->second.version != version) {
    stale = forget(found);
    return nullptr;
  }
  return found->second.sealed;
}

void SealedAnswerCache::keep(const std::string& key, std::uint64_t version, Sealed sealed) {
  const auto cost = costOf(key, *sealed);
  // With the default budget of 32 MiB, an entry may cost at most 4 MiB.
  if (cost > mostBytes_ / 8) return;
  std::vector<Sealed> dropped;  // freed once the lock is released
  std::lock_guard lock(mutex_);
  // The entry being replaced goes first, so its bytes do not push out others.
  if (auto found = kept_.find(key); found != kept_.end()) dropped.push_back(forget(found));
  while (bytes_ + cost > mostBytes_ && !order_.empty()) dropped.push_back(forget(kept_.find(order_.front())));
  order_.push_back(key);
  // List iterators survive other insertions and removals, so forget can unlink the key without a
  // search.
  kept_[key] = {version, std::move(sealed), std::prev(order_.end())};
  bytes_ += cost;
}

bool SealedAnswerCache::repeats(const std::string& key) {
  const auto hash = std::hash<std::string>{}(key);
  std::lock_guard lock(mutex_);
  // The mark is used up here: a third build counts as a first one again.
  if (builtOnce_.erase(hash) > 0) return true;
  if (builtOnceOrder_.size() >= kRememberedKeys) {
    builtOnce_.erase(builtOnceOrder_.front());
    builtOnceOrder_.pop_front();
  }
  builtOnce_.insert(hash);
  builtOnceOrder_.push_back(hash);
  return false;
}

std::size_t SealedAnswerCache::bytes() {
  std::lock_guard lock(mutex_);
  return bytes_;
}

// The key is held twice (the map and the order), beside the answer and the bookkeeping.
std::size_t SealedAnswerCache::costOf(const std::string& key, const std::string& sealed) {
  // A 50-byte key with a 1000-byte answer costs 100 + 1000 + 128 = 1228.
  return 2 * key.size() + sealed.size() + 128;
}

SealedAnswerCache::Sealed SealedAnswerCache::forget(std::unordered_map<std::string, Kept>::iterator found) {
  auto sealed = std::move(found->second.sealed);
  // Worked out before the erase below, which destroys the key it measures.
  bytes_ -= costOf(found->first, *sealed);
  order_.erase(found->second.place);
  kept_.erase(found);
  return sealed;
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
