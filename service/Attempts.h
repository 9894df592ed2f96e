#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "service/Database.h"
#include "service/Sessions.h"

namespace standin {

// At most `limit` counted events per key in a window of `window` seconds that
// starts with the first of them; then the key waits for the window to end.
struct AttemptRule {
  int limit;
  std::int64_t window;
};

// Counters of wrong passwords, wrong codes and code requests, kept in the
// data so that a restart does not reset them.
class Attempts {
public:
  Attempts(Database& db, Clock clock);
  static void createTables(Database& db);

  // Seconds `key` must still wait under `rule`; 0 when it may go on.
  std::int64_t waitFor(const std::string& key, const AttemptRule& rule);
  // The wait of the first key, in order, that must wait under its rule; 0 when none must.
  std::int64_t waitFor(std::initializer_list<std::pair<std::string, AttemptRule>> keys);
  void count(const std::string& key, const AttemptRule& rule);
  void clear(const std::string& key);

private:
  Database& db_;
  Clock clock_;
};

}  // namespace standin
