#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "service/AnswerWriter.h"
#include "service/Database.h"
#include "service/KeyedHash.h"

namespace standin {

using Clock = std::function<std::int64_t()>;  // seconds since the epoch

struct SessionLifetimes {
  std::int64_t token = 60 * 60;                   // "x-token"
  std::int64_t refreshToken = 30 * 24 * 60 * 60;  // "x-refresh-token"
  std::int64_t rotationGrace = 60;                // the replaced pair still works this long
};

// Session tokens, kept only as keyed hashes. The caller of a request is
// whoever owns the session its tokens name. A refresh token is spent by its
// rotation: sent again after the grace time, it ends its whole session, since
// one of the two holders of that token is not the customer.
class Sessions {
public:
  struct Caller {
    std::int64_t customerId;
    std::optional<TokenPair> rotated;  // new tokens to send back, when rotated
  };

  Sessions(Database& db, KeyedHash hash, Clock clock, SessionLifetimes lifetimes);

  static void createTables(Database& db);

  TokenPair open(std::int64_t customerId);
  // A live session token names the caller. An ended one with a live refresh
  // token rotates the pair. A pair replaced within the grace time is still
  // accepted, so requests in flight during a rotation do not end the session.
  std::optional<Caller> resolve(const std::optional<std::string>& token,
                                const std::optional<std::string>& refreshToken);
  // Whether `token` is the live session token of a session, as resolve() would find it; nothing rotates.
  bool isLive(const std::string& token);
  const SessionLifetimes& lifetimes() const { return lifetimes_; }
  void closeAll(std::int64_t customerId);
  // Ends the one session that `token` (its session or refresh token) names.
  void close(const std::string& token);

private:
  TokenPair freshPair() const;
  void endSpentFamily(const std::string& refreshHash);

  Database& db_;
  KeyedHash hash_;
  std::mutex mutex_;  // rotations run on several threads
  Clock clock_;
  SessionLifetimes lifetimes_;
};

}  // namespace standin
