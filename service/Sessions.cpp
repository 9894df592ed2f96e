#include "service/Sessions.h"

#include "service/PasswordHash.h"

namespace standin {

Sessions::Sessions(Database& db, Clock clock, SessionLifetimes lifetimes)
    : db_(db), clock_(std::move(clock)), lifetimes_(lifetimes) {}

void Sessions::createTables(Database& db) {
  db.exec(R"(
    CREATE TABLE IF NOT EXISTS sessions (
      id INTEGER PRIMARY KEY,
      customer_id INTEGER NOT NULL,
      token_hash TEXT NOT NULL UNIQUE,
      refresh_hash TEXT NOT NULL UNIQUE,
      token_expires INTEGER NOT NULL,
      refresh_expires INTEGER NOT NULL,
      previous_token_hash TEXT,
      previous_refresh_hash TEXT,
      previous_until INTEGER NOT NULL DEFAULT 0);
  )");
}

TokenPair Sessions::freshPair() const { return {randomHex(32), randomHex(32)}; }

TokenPair Sessions::open(std::int64_t customerId) {
  TokenPair pair = freshPair();
  auto now = clock_();
  db_.prepare(
         "INSERT INTO sessions (customer_id, token_hash, refresh_hash, token_expires, refresh_expires) "
         "VALUES (?, ?, ?, ?, ?)")
      .bind(1, customerId)
      .bind(2, sha256Hex(pair.token))
      .bind(3, sha256Hex(pair.refreshToken))
      .bind(4, now + lifetimes_.token)
      .bind(5, now + lifetimes_.refreshToken)
      .run();
  return pair;
}

std::optional<Sessions::Caller> Sessions::resolve(const std::optional<std::string>& token,
                                                  const std::optional<std::string>& refreshToken) {
  auto now = clock_();
  if (token && !token->empty()) {
    auto found = db_.prepare("SELECT customer_id FROM sessions WHERE token_hash = ? AND token_expires > ?");
    found.bind(1, sha256Hex(*token)).bind(2, now);
    if (found.step()) return Caller{found.integer(0), std::nullopt};
  }
  if (refreshToken && !refreshToken->empty()) {
    auto refreshHash = sha256Hex(*refreshToken);
    auto found =
        db_.prepare("SELECT id, customer_id, token_hash FROM sessions WHERE refresh_hash = ? AND refresh_expires > ?");
    found.bind(1, refreshHash).bind(2, now);
    if (found.step()) {
      TokenPair pair = freshPair();
      db_.prepare(
             "UPDATE sessions SET token_hash = ?, refresh_hash = ?, token_expires = ?, refresh_expires = ?, "
             "previous_token_hash = ?, previous_refresh_hash = ?, previous_until = ? WHERE id = ?")
          .bind(1, sha256Hex(pair.token))
          .bind(2, sha256Hex(pair.refreshToken))
          .bind(3, now + lifetimes_.token)
          .bind(4, now + lifetimes_.refreshToken)
          .bind(5, found.text(2))
          .bind(6, refreshHash)
          .bind(7, now + lifetimes_.rotationGrace)
          .bind(8, found.integer(0))
          .run();
      return Caller{found.integer(1), pair};
    }
  }
  for (const auto& [value, column] :
       {std::pair{token, "previous_token_hash"}, {refreshToken, "previous_refresh_hash"}}) {
    if (!value || value->empty()) continue;
    auto found =
        db_.prepare(std::string("SELECT customer_id FROM sessions WHERE ") + column + " = ? AND previous_until > ?");
    found.bind(1, sha256Hex(*value)).bind(2, now);
    if (found.step()) return Caller{found.integer(0), std::nullopt};
  }
  return std::nullopt;
}

void Sessions::closeAll(std::int64_t customerId) {
  db_.prepare("DELETE FROM sessions WHERE customer_id = ?").bind(1, customerId).run();
}

}  // namespace standin
