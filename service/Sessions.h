#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "service/AnswerWriter.h"
#include "service/Database.h"

namespace standin {

using Clock = std::function<std::int64_t()>;  // seconds since the epoch

struct SessionLifetimes {
  std::int64_t token = 60 * 60;                   // "x-token"
  std::int64_t refreshToken = 30 * 24 * 60 * 60;  // "x-refresh-token"
  std::int64_t rotationGrace = 60;                // the replaced pair still works this long
};

// Session tokens, kept only as SHA-256 hashes. The caller of a request is
// whoever owns the session its tokens name.
class Sessions {
public:
  struct Caller {
    std::int64_t customerId;
    std::optional<TokenPair> rotated;  // new tokens to send back, when rotated
  };

  Sessions(Database& db, Clock clock, SessionLifetimes lifetimes);

  static void createTables(Database& db);

  TokenPair open(std::int64_t customerId);
  // A live session token names the caller. An ended one with a live refresh
  // token rotates the pair. A pair replaced within the grace time is still
  // accepted, so requests in flight during a rotation do not end the session.
  std::optional<Caller> resolve(const std::optional<std::string>& token,
                                const std::optional<std::string>& refreshToken);
  void closeAll(std::int64_t customerId);

private:
  TokenPair freshPair() const;

  Database& db_;
  Clock clock_;
  SessionLifetimes lifetimes_;
};

}  // namespace standin
