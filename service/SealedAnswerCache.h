#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "service/FormBody.h"

namespace standin {

// Sealed answers of cacheable reads, each kept for the data version it was made from, up to a budget of
// bytes: the oldest kept go first to make room, and an answer too large for its share is not kept.
class SealedAnswerCache {
public:
  static constexpr std::size_t kDefaultBytes = 32 << 20;

  explicit SealedAnswerCache(std::size_t mostBytes = kDefaultBytes) : mostBytes_(mostBytes) {}

  std::optional<std::string> find(const std::string& key, std::uint64_t version);
  void keep(const std::string& key, std::uint64_t version, const std::string& sealed);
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
    std::shared_ptr<const std::string> sealed;  // shared, so an answer is copied with the lock released
    std::list<std::string>::iterator place;
  };
  static std::size_t costOf(const std::string& key, const std::string& sealed);
  // Gives the forgotten answer, for the caller to free outside the lock.
  std::shared_ptr<const std::string> forget(std::unordered_map<std::string, Kept>::iterator found);

  const std::size_t mostBytes_;
  std::mutex mutex_;
  std::list<std::string> order_;  // oldest first
  std::unordered_map<std::string, Kept> kept_;
  std::size_t bytes_ = 0;
};

}  // namespace standin
