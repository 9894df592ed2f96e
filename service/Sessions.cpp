/*
 * Keeps sessions as database rows holding keyed hashes, so a token is hashed before it is looked
 * up. open() inserts a row. resolve() tries the live session token, then the refresh token, which
 * rotates the pair, then the pair replaced last, and only then treats a spent refresh token as a
 * reason to end the session. One mutex guards the statements of these methods; createTables()
 * takes no lock and must have run first.
 */
#include "service/Sessions.h"

#include "service/PasswordHash.h"  // randomHex

namespace standin {

Sessions::Sessions(Database& db, KeyedHash hash, Clock clock, SessionLifetimes lifetimes)
    : db_(db), hash_(std::move(hash)), clock_(std::move(clock)), lifetimes_(lifetimes) {}

// The previous_* columns hold one replaced pair, overwritten by the next rotation; previous_until
// starts at 0, so a new session has none. Older refresh tokens are remembered in
// spent_refresh_tokens.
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
    CREATE TABLE IF NOT EXISTS spent_refresh_tokens (
      refresh_hash TEXT PRIMARY KEY,
      session_id INTEGER NOT NULL,
      expires INTEGER NOT NULL);
  )");
}

TokenPair Sessions::freshPair() const { return {randomHex(32), randomHex(32)}; }

TokenPair Sessions::open(std::int64_t customerId) {
  std::lock_guard lock(mutex_);
  TokenPair pair = freshPair();
  auto now = clock_();
  db_.prepare(
         "INSERT INTO sessions (customer_id, token_hash, refresh_hash, token_expires, refresh_expires) "
         "VALUES (?, ?, ?, ?, ?)")
      .bind(1, customerId)
      .bind(2, hash_(pair.token))
      .bind(3, hash_(pair.refreshToken))
      .bind(4, now + lifetimes_.token)
      .bind(5, now + lifetimes_.refreshToken)
      .run();
  // The plain tokens leave only here; the row cannot give them back.
  return pair;
}

bool Sessions::isLive(const std::string& token) {
  if (token.empty()) return false;
  std::lock_guard lock(mutex_);
  // The expiry is exclusive: a token with token_expires 4600 is live at 4599 and no longer at
  // 4600.
  auto found = db_.prepare("SELECT 1 FROM sessions WHERE token_hash = ? AND token_expires > ?");
  found.bind(1, hash_(token)).bind(2, clock_());
  return found.step();
}

std::optional<Sessions::Caller> Sessions::resolve(const std::optional<std::string>& token,
                                                  const std::optional<std::string>& refreshToken) {
  // Held from lookup to update, so two requests with the same refresh token cannot both rotate it:
  // the second finds its hash in previous_refresh_hash.
  std::lock_guard lock(mutex_);
  auto now = clock_();
  if (token && !token->empty()) {
    auto found = db_.prepare("SELECT customer_id FROM sessions WHERE token_hash = ? AND token_expires > ?");
    found.bind(1, hash_(*token)).bind(2, now);
    if (found.step()) return Caller{found.integer(0), std::nullopt};
  }
  if (refreshToken && !refreshToken->empty()) {
    auto refreshHash = hash_(*refreshToken);
    auto found =
        db_.prepare("SELECT id, customer_id, token_hash FROM sessions WHERE refresh_hash = ? AND refresh_expires > ?");
    found.bind(1, refreshHash).bind(2, now);
    if (found.step()) {
      TokenPair pair = freshPair();
      // The row keeps its id and takes the new pair. With the default lifetimes and now = 1000,
      // the token expires at 4600, the refresh token at 2593000, and the replaced pair works until
      // 1060.
      db_.prepare(
             "UPDATE sessions SET token_hash = ?, refresh_hash = ?, token_expires = ?, refresh_expires = ?, "
             "previous_token_hash = ?, previous_refresh_hash = ?, previous_until = ? WHERE id = ?")
          .bind(1, hash_(pair.token))
          .bind(2, hash_(pair.refreshToken))
          .bind(3, now + lifetimes_.token)
          .bind(4, now + lifetimes_.refreshToken)
          .bind(5, found.text(2))
          .bind(6, refreshHash)
          .bind(7, now + lifetimes_.rotationGrace)
          .bind(8, found.integer(0))
          .run();
      // Recorded at once, yet harmless during the grace time, because the replaced pair is looked
      // up before the spent tokens.
      db_.prepare("INSERT OR REPLACE INTO spent_refresh_tokens (refresh_hash, session_id, expires) VALUES (?, ?, ?)")
          .bind(1, refreshHash)
          .bind(2, found.integer(0))
          .bind(3, now + lifetimes_.refreshToken)
          .run();
      return Caller{found.integer(1), pair};
    }
  }
  // The column names come from this fixed list, so no input enters the SQL text. A match names the
  // caller without another rotation.
  for (const auto& [value, column] :
       {std::pair{token, "previous_token_hash"}, {refreshToken, "previous_refresh_hash"}}) {
    if (!value || value->empty()) continue;
    auto found =
        db_.prepare(std::string("SELECT customer_id FROM sessions WHERE ") + column + " = ? AND previous_until > ?");
    found.bind(1, hash_(*value)).bind(2, now);
    if (found.step()) return Caller{found.integer(0), std::nullopt};
  }
  if (refreshToken && !refreshToken->empty()) endSpentFamily(hash_(*refreshToken));
  return std::nullopt;
}

// Runs with mutex_ already held by resolve(); locking again would deadlock. A hash that was never
// spent changes nothing.
void Sessions::endSpentFamily(const std::string& refreshHash) {
  auto spent = db_.prepare("SELECT session_id FROM spent_refresh_tokens WHERE refresh_hash = ?");
  spent.bind(1, refreshHash);
  if (!spent.step()) return;
  auto session = spent.integer(0);
  db_.prepare("DELETE FROM sessions WHERE id = ?").bind(1, session).run();
  db_.prepare("DELETE FROM spent_refresh_tokens WHERE session_id = ? OR expires <= ?")
      .bind(1, session)
      .bind(2, clock_())
      .run();
}

void Sessions::close(const std::string& token) {
  std::lock_guard lock(mutex_);
  auto hash = hash_(token);
  // The replaced session token counts too, so a sign-out sent with it just after a rotation still
  // ends the session.
  db_.prepare("DELETE FROM sessions WHERE token_hash = ? OR refresh_hash = ? OR previous_token_hash = ?")
      .bind(1, hash)
      .bind(2, hash)
      .bind(3, hash)
      .run();
}

void Sessions::closeAll(std::int64_t customerId) {
  std::lock_guard lock(mutex_);
  db_.prepare("DELETE FROM sessions WHERE customer_id = ?").bind(1, customerId).run();
}

}  // namespace standin
