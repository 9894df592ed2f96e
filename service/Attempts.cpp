/*
 * Keeps one row per key with a count and the start of its window. waitFor() only reads, so a
 * caller records each event itself with count(), and clear() forgets the key.
 */
#include "service/Attempts.h"

namespace standin {

Attempts::Attempts(Database& db, Clock clock) : db_(db), clock_(std::move(clock)) {}

void Attempts::createTables(Database& db) {
  db.exec(R"(
    CREATE TABLE IF NOT EXISTS attempts (
      key TEXT PRIMARY KEY,
      count INTEGER NOT NULL,
      window_start INTEGER NOT NULL);
  )");
}

std::int64_t Attempts::waitFor(const std::string& key, const AttemptRule& rule) {
  auto found = db_.prepare("SELECT count, window_start FROM attempts WHERE key = ?");
  found.bind(1, key);
  if (!found.step()) return 0;
  auto windowEnd = found.integer(1) + rule.window;
  auto now = clock_();
  // With limit 5, window 60 and a start at 1000, a fifth event leaves a wait of 50 at 1010 and
  // none at 1060.
  if (now >= windowEnd || found.integer(0) < rule.limit) return 0;
  return windowEnd - now;
}

std::int64_t Attempts::waitFor(std::initializer_list<std::pair<std::string, AttemptRule>> keys) {
  for (const auto& [key, rule] : keys)
    if (auto wait = waitFor(key, rule)) return wait;
  return 0;
}

void Attempts::count(const std::string& key, const AttemptRule& rule) {
  auto now = clock_();
  // Events inside a running window raise the count but never move its start, so they do not
  // lengthen the wait.
  db_.prepare(
         "INSERT INTO attempts (key, count, window_start) VALUES (?1, 1, ?2) ON CONFLICT (key) DO UPDATE SET "
         "count = CASE WHEN window_start + ?3 <= ?2 THEN 1 ELSE count + 1 END, "
         "window_start = CASE WHEN window_start + ?3 <= ?2 THEN ?2 ELSE window_start END")
      .bind(1, key)
      .bind(2, now)
      .bind(3, rule.window)
      .run();
}

void Attempts::clear(const std::string& key) { db_.prepare("DELETE FROM attempts WHERE key = ?").bind(1, key).run(); }

}  // namespace standin
