#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "service/FormBody.h"

namespace standin {

// Sealed answers of cacheable reads, each kept for the data version it was made from, up to a budget of
// bytes: the oldest kept go first to make room, and an answer too large for its share is not kept. Answers
// are shared, never copied, in or out.
class SealedAnswerCache {
public:
  using Sealed = std::shared_ptr<const std::string>;

  static constexpr std::size_t kDefaultBytes = 32 << 20;
  // Keys built once lately, remembered (as hashes) so that the second build of one is kept.
  static constexpr std::size_t kRememberedKeys = 4096;

  explicit SealedAnswerCache(std::size_t mostBytes = kDefaultBytes) : mostBytes_(mostBytes) {}

  Sealed find(const std::string& key, std::uint64_t version);
  void keep(const std::string& key, std::uint64_t version, Sealed sealed);
  void keep(const std::string& key, std::uint64_t version, std::string sealed) {
    keep(key, version, std::make_shared<const std::string>(std::move(sealed)));
  }
  // Whether an answer just built for `key` is worth keeping: the key was built before, lately. A read whose
  // key never comes back (a position of its own each time) is not copied in only to be pushed out unread.
  bool repeats(const std::string& key);
  // What the kept answers cost, keys and bookkeeping included.
  std::size_t bytes();

  // Drops the parameters a read does not know, so they neither change its answer nor key another copy of it.
  static void keepOnly(const std::vector<std::string>& known, Params& params);
  // The key of a read's answer: its method, path (as routed), caller and parameters.
  static std::string keyOf(const std::string& method, const std::string& path, std::optional<std::int64_t> caller,
                           const Params& params);

private:
  struct Kept {
    std::uint64_t version;
    Sealed sealed;
    std::list<std::string>::iterator place;
  };
  static std::size_t costOf(const std::string& key, const std::string& sealed);
  // Gives the forgotten answer, for the caller to free outside the lock.
  Sealed forget(std::unordered_map<std::string, Kept>::iterator found);

  const std::size_t mostBytes_;
  std::mutex mutex_;
  std::list<std::string> order_;  // oldest first
  std::unordered_map<std::string, Kept> kept_;
  std::size_t bytes_ = 0;
  std::unordered_set<std::size_t> builtOnce_;
  std::deque<std::size_t> builtOnceOrder_;  // oldest first
};

}  // namespace standin
