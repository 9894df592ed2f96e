/*
 * Keeps the service's data in SQLite tables, with JSON documents stored as text and parsed when
 * read. Whole kinds of records are also held as parsed copies under a mutex: a write drops the
 * copy of its kind and moves a generation on, so that a read which overlapped the write cannot
 * bring old data back. The kinds written are remembered until a transaction ends, when their
 * copies are dropped once more. The tables have to be there, through createTables, before the
 * other methods run.
 */
#include "service/Store.h"

#include <stdexcept>

#include "service/PasswordHash.h"
#include "service/RecordIndexes.h"

namespace standin {

namespace {

std::int64_t randomAccountId() {
  // The upper bound is exclusive: for a non-negative random number the remainder is at most
  // 899,999,998, so ids run from 100,000,000 to 999,999,998.
  return kFirstRandomAccountId + randomNumber() % (kLastRandomAccountId - kFirstRandomAccountId);
}

// A member the lookups find records by, as its index has it: a corrupt body has none, rather than breaking
// every write of it.
std::string lookupExpression(Store::Lookup member) {
  const char* path = member == Store::Lookup::StripeId       ? "$.stripe_id"
                     : member == Store::Lookup::ClientSecret ? "$.client_secret"
                                                             : "$.stripe_token_id";
  // There is no ELSE, so a body that does not parse gives NULL, and NULL equals no value looked
  // for.
  return std::string("(CASE WHEN json_valid(body) THEN json_extract(body, '") + path + "') END)";
}

}  // namespace

Store::Store(Database& db) : db_(db) {}

// Can run again on a data file that has the tables already. IF NOT EXISTS leaves an existing
// table's columns as they are, so a column added to a statement here also needs its own ALTER
// step, as `ticket` has below.
void Store::createTables(Database& db) {
  db.exec(R"(
    CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
    CREATE TABLE IF NOT EXISTS customers (
      id INTEGER PRIMARY KEY,
      email TEXT NOT NULL UNIQUE COLLATE NOCASE,
      password_hash TEXT NOT NULL,
      record TEXT NOT NULL);
    CREATE TABLE IF NOT EXISTS records (
      kind TEXT NOT NULL,
      id INTEGER NOT NULL,
      parent INTEGER,
      body TEXT NOT NULL,
      PRIMARY KEY (kind, id));
    CREATE INDEX IF NOT EXISTS records_by_parent ON records (kind, parent);
    CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, body TEXT NOT NULL);
    CREATE TABLE IF NOT EXISTS one_time_codes (
      id INTEGER PRIMARY KEY,
      customer_id INTEGER NOT NULL,
      channel TEXT NOT NULL,
      code_hash TEXT NOT NULL,
      expires INTEGER NOT NULL,
      tries INTEGER NOT NULL DEFAULT 0,
      ticket TEXT NOT NULL DEFAULT '');
    CREATE INDEX IF NOT EXISTS one_time_codes_by_customer ON one_time_codes (customer_id, channel);
    CREATE TABLE IF NOT EXISTS reset_tokens (
      token_hash TEXT PRIMARY KEY,
      customer_id INTEGER NOT NULL,
      expires INTEGER NOT NULL);
    CREATE TABLE IF NOT EXISTS social_accounts (
      provider TEXT NOT NULL,
      social_id TEXT NOT NULL,
      customer_id INTEGER NOT NULL,
      PRIMARY KEY (provider, social_id));
  )");
  // A data file from before codes had tickets: its codes (at most minutes old) are dropped with the column's
  // coming, as none of them could be tried.
  if (!db.prepare("SELECT 1 FROM pragma_table_info('one_time_codes') WHERE name = 'ticket'").step())
    db.exec("DELETE FROM one_time_codes; ALTER TABLE one_time_codes ADD COLUMN ticket TEXT NOT NULL DEFAULT ''");
  // The indexes are built from the same lookupExpression text that the lookups query with. SQLite
  // uses an index on an expression only where the query holds the same expression, so changing one
  // side alone would turn the lookups into scans.
  for (auto [name, member] : {std::pair{"records_by_stripe_id", Lookup::StripeId},
                              std::pair{"records_by_client_secret", Lookup::ClientSecret},
                              std::pair{"records_by_stripe_token", Lookup::StripeTokenId}})
    db.exec(std::string("CREATE INDEX IF NOT EXISTS ") + name + " ON records (kind, " + lookupExpression(member) + ")");
  record_indexes::create(db);
}

bool Store::isSeeded() {
  auto found = db_.prepare("SELECT value FROM meta WHERE key = 'seeded'");
  return found.step();
}

// Replaces an earlier mark, so marking twice is no error.
void Store::markSeeded() { db_.exec("INSERT OR REPLACE INTO meta (key, value) VALUES ('seeded', '1')"); }

// Keeps a positive whole "id" the record brings and draws one otherwise: 7 stays 7, while 0, a
// negative number or the text "7" gets a random id. A brought id is not looked up first; the
// table's primary key refuses one in use, as its unique column does a used e-mail address.
std::int64_t Store::addCustomer(const std::string& email, const std::string& passwordHash, Json record) {
  std::int64_t id = record.contains("id") && record["id"].is_number_integer() ? record["id"].get<std::int64_t>() : 0;
  // Starts out placed when the record brought its id, which skips the loop; otherwise it draws
  // until no row has the id.
  for (bool placed = id > 0; !placed;) {
    id = randomAccountId();
    auto taken = db_.prepare("SELECT 1 FROM customers WHERE id = ?");
    taken.bind(1, id);
    placed = !taken.step();
  }
  // The row goes in with an empty record because saveCustomerRecord only updates a row that
  // exists. It then stores the record with the final id in it and moves the data version on.
  db_.prepare("INSERT INTO customers (id, email, password_hash, record) VALUES (?, ?, ?, '{}')")
      .bind(1, id)
      .bind(2, email)
      .bind(3, passwordHash)
      .run();
  record["id"] = id;
  saveCustomerRecord(id, record);
  return id;
}

std::optional<Store::Customer> Store::customer(std::int64_t id) {
  auto found = db_.prepare("SELECT id, password_hash, record FROM customers WHERE id = ?");
  found.bind(1, id);
  if (!found.step()) return std::nullopt;
  auto record = Json::parse(found.text(2), nullptr, false);
  // Throws, since answering nothing would look the same as an unknown id.
  if (!record.is_object()) throw std::runtime_error("stored customer record is unreadable");
  return Customer{found.integer(0), found.text(1), std::move(record)};
}

std::optional<Store::Customer> Store::customerByEmail(const std::string& email) {
  // SQLite would compare only up to a NUL.
  if (email.find('\0') != std::string::npos) return std::nullopt;
  // The column's NOCASE collation applies to this comparison, so "Ann@x" finds "ann@x". It folds
  // ASCII letters only.
  auto found = db_.prepare("SELECT id FROM customers WHERE email = ?");
  found.bind(1, email);
  if (!found.step()) return std::nullopt;
  return customer(found.integer(0));
}

// A record that does not parse is left out here, where customer() throws for it.
std::vector<Json> Store::customerRecords() {
  auto found = db_.prepare("SELECT record FROM customers ORDER BY id");
  return readRecords(found);
}

// Updates only: for an unknown id nothing is stored, though the version still moves on.
void Store::saveCustomerRecord(std::int64_t id, const Json& record) {
  db_.prepare("UPDATE customers SET record = ? WHERE id = ?").bind(1, record.dump()).bind(2, id).run();
  ++version_;
}

// The version stays as it is, because the hash lives outside the record that answers are made
// from.
void Store::setPasswordHash(std::int64_t id, const std::string& passwordHash) {
  db_.prepare("UPDATE customers SET password_hash = ? WHERE id = ?").bind(1, passwordHash).bind(2, id).run();
}

// Each table that refers to a customer is cleared by its own statement, as the schema has no
// cascading keys; a new table of that sort needs a line here. The statements hold together only
// inside a transaction of the caller's.
void Store::removeCustomer(std::int64_t id) {
  for (const char* statement :
       {"DELETE FROM customers WHERE id = ?", "DELETE FROM one_time_codes WHERE customer_id = ?",
        "DELETE FROM reset_tokens WHERE customer_id = ?", "DELETE FROM social_accounts WHERE customer_id = ?"})
    db_.prepare(statement).bind(1, id).run();
  ++version_;
}

// Replaces the whole row of this kind and id, the parent included, so an update has to pass the
// parent again or the record leaves its group.
void Store::putRecord(std::string_view kind, std::int64_t id, std::optional<std::int64_t> parent, const Json& body) {
  db_.prepare("INSERT OR REPLACE INTO records (kind, id, parent, body) VALUES (?, ?, ?, ?)")
      .bind(1, kind)
      .bind(2, id)
      .bind(3, parent)
      .bind(4, body.dump())
      .run();
  // Has to follow the write. Were the copy dropped first, a reader could fetch the old body under
  // the new generation and keep it.
  forgetParsedRecords(kind);
}

// Reads column 0 of each row, so a statement passed in has to select the JSON text first.
std::vector<Json> Store::readRecords(Database::Statement& statement) {
  std::vector<Json> out;
  // A stored body that no longer parses is left out rather than answered.
  while (statement.step()) {
    auto body = Json::parse(statement.text(0), nullptr, false);
    if (!body.is_discarded()) out.push_back(std::move(body));
  }
  return out;
}

// Reads the row itself, not the parsed copy of the kind. A body that does not parse gives the same
// answer as a missing record.
std::optional<Json> Store::record(std::string_view kind, std::int64_t id) {
  auto found = db_.prepare("SELECT body FROM records WHERE kind = ? AND id = ?");
  found.bind(1, kind).bind(2, id);
  auto rows = readRecords(found);
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

// Hands out a copy of the shared vector, which the caller may change; sharedRecords avoids that
// cost.
std::vector<Json> Store::records(std::string_view kind) { return *sharedRecords(kind); }

// Answers from the parsed copy when there is one, and otherwise reads the kind without holding the
// mutex, so that a long parse does not block other threads. A caller's pointer stays valid after
// the copy is dropped from the map, still holding the records as they were read.
std::shared_ptr<const std::vector<Json>> Store::sharedRecords(std::string_view kind) {
  std::uint64_t generation;
  {
    std::lock_guard lock(parsedMutex_);
    if (auto found = parsed_.find(kind); found != parsed_.end()) return found->second;
    // Noted before the read and compared after it. If it is 5 here and a write makes it 6
    // meanwhile, the rows still go to this caller but are not kept for the next.
    generation = parsedGeneration_;
  }
  auto found = db_.prepare("SELECT body FROM records WHERE kind = ? ORDER BY id");
  found.bind(1, kind);
  auto rows = std::make_shared<const std::vector<Json>>(readRecords(found));
  std::lock_guard lock(parsedMutex_);
  // Kept only when nothing changed while it was read.
  if (generation == parsedGeneration_) parsed_[std::string(kind)] = rows;
  return rows;
}

namespace {

// The condition that every member of `matching` holds its value; bindMembers binds their paths and values.
std::string memberCondition(const Store::MemberValues& matching) {
  std::string condition;
  for (std::size_t i = 0; i < matching.size(); ++i) condition += " AND json_extract(body, ?) = ?";
  return condition;
}

// Binds a path and a value for each member, in the order memberCondition wrote their places, and
// gives the next free index: from 3, two members fill 3 to 6 and 7 comes back.
int bindMembers(Database::Statement& statement, int index, const Store::MemberValues& matching) {
  for (const auto& [member, value] : matching) {
    statement.bind(index++, "$." + std::string(member));
    statement.bind(index++, value);
  }
  return index;
}

}  // namespace

// Pages by id rather than by offset, so records added or removed earlier in the list do not shift
// the next page. With ids 1 to 5, `afterId` 2 and `limit` 2 give 3 and 4; the next call passes 4.
std::vector<Json> Store::pageOf(std::string_view kind, std::int64_t parent, const MemberValues& matching,
                                std::int64_t afterId, std::size_t limit) {
  // Without json_valid an unreadable body would take a place within LIMIT and then be dropped by
  // readRecords, leaving the page short; json_extract would also fail on it.
  auto found = db_.prepare("SELECT body FROM records WHERE kind = ? AND parent = ? AND json_valid(body)" +
                           memberCondition(matching) + " AND id > ? ORDER BY id LIMIT ?");
  found.bind(1, kind).bind(2, parent);
  auto next = bindMembers(found, 3, matching);
  found.bind(next, afterId).bind(next + 1, static_cast<std::int64_t>(limit));
  return readRecords(found);
}

// COALESCE turns the NULL that MAX gives for an empty kind into 0, so adding one to the result
// starts a kind at 1.
std::int64_t Store::highestId(std::string_view kind) {
  auto found = db_.prepare("SELECT COALESCE(MAX(id), 0) FROM records WHERE kind = ?");
  found.bind(1, kind);
  return found.step() ? found.integer(0) : 0;
}

namespace {

void bindValues(Database::Statement& statement, const std::vector<Store::SqlValue>& values) {
  int index = 1;
  // The visit picks the bind overload for the type held, so numbers are bound as numbers and text
  // as text.
  for (const auto& value : values) std::visit([&](const auto& held) { statement.bind(index++, held); }, value);
}

}  // namespace

std::vector<Json> Store::selectRecords(std::string_view sql, const std::vector<SqlValue>& values) {
  auto found = db_.prepare(sql);
  bindValues(found, values);
  return readRecords(found);
}

std::optional<std::int64_t> Store::selectNumber(std::string_view sql, const std::vector<SqlValue>& values) {
  auto found = db_.prepare(sql);
  bindValues(found, values);
  // An aggregate such as MAX over no rows still gives one row, holding NULL; that counts as no
  // number too.
  if (!found.step() || found.isNull(0)) return std::nullopt;
  return found.integer(0);
}

std::vector<Json> Store::recordsWith(std::string_view kind, Lookup member, std::string_view value) {
  auto found =
      db_.prepare("SELECT body FROM records WHERE kind = ? AND " + lookupExpression(member) + " = ? ORDER BY id");
  found.bind(1, kind).bind(2, value);
  return readRecords(found);
}

std::optional<Json> Store::recordWith(std::string_view kind, Lookup member, std::string_view value) {
  // A body that does not parse matches no lookup, so the first row is the first record.
  auto found = db_.prepare("SELECT body FROM records WHERE kind = ? AND " + lookupExpression(member) +
                           " = ? ORDER BY id LIMIT 1");
  found.bind(1, kind).bind(2, value);
  auto rows = readRecords(found);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

// Called after each write to the records table. The generation is shared by all kinds, so a write
// of one also keeps a running read of another from being stored; that costs a second read later,
// never a stale copy.
void Store::forgetParsedRecords(std::string_view kind) {
  ++version_;
  std::lock_guard lock(parsedMutex_);
  ++parsedGeneration_;
  // Also noted outside a transaction; the kind then stays listed until the next one ends, which at
  // worst drops a good copy.
  written_.emplace(kind);
  // Found first and erased by iterator, as a map's erase takes a string_view key only from C++23.
  if (auto found = parsed_.find(kind); found != parsed_.end()) parsed_.erase(found);
}

// Runs after COMMIT or ROLLBACK has gone through. Moving the generation on also stops a read begun
// before that point from storing what it saw, and the version moves even when the transaction
// wrote nothing.
void Store::forgetWrittenKinds() {
  ++version_;
  std::lock_guard lock(parsedMutex_);
  ++parsedGeneration_;
  for (const auto& kind : written_)
    if (auto found = parsed_.find(kind); found != parsed_.end()) parsed_.erase(found);
  written_.clear();
}

std::vector<Json> Store::recordsOf(std::string_view kind, std::int64_t parent) {
  auto found = db_.prepare("SELECT body FROM records WHERE kind = ? AND parent = ? ORDER BY id");
  found.bind(1, kind).bind(2, parent);
  return readRecords(found);
}

std::vector<Json> Store::removeRecordsOf(std::string_view kind, std::int64_t parent) {
  // Read before the delete, as the rows are gone afterwards. A body that does not parse is deleted
  // with the rest but missing from the result.
  auto removed = recordsOf(kind, parent);
  db_.prepare("DELETE FROM records WHERE kind = ? AND parent = ?").bind(1, kind).bind(2, parent).run();
  forgetParsedRecords(kind);
  return removed;
}

void Store::removeSetting(std::string_view key) {
  db_.prepare("DELETE FROM settings WHERE key = ?").bind(1, key).run();
  ++version_;
}

// Settings have no parsed copy to drop, as setting() reads the table each time; only the version
// has to move.
void Store::putSetting(std::string_view key, const Json& body) {
  db_.prepare("INSERT OR REPLACE INTO settings (key, body) VALUES (?, ?)").bind(1, key).bind(2, body.dump()).run();
  ++version_;
}

std::optional<Json> Store::setting(std::string_view key) {
  auto found = db_.prepare("SELECT body FROM settings WHERE key = ?");
  found.bind(1, key);
  auto rows = readRecords(found);
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

std::optional<std::int64_t> Store::socialAccount(std::string_view provider, std::string_view socialId) {
  auto found = db_.prepare("SELECT customer_id FROM social_accounts WHERE provider = ? AND social_id = ?");
  found.bind(1, provider).bind(2, socialId);
  if (!found.step()) return std::nullopt;
  return found.integer(0);
}

// A plain INSERT: a provider and id already linked are refused by the primary key, not moved to
// another account.
void Store::addSocialAccount(std::string_view provider, std::string_view socialId, std::int64_t customerId) {
  db_.prepare("INSERT INTO social_accounts (provider, social_id, customer_id) VALUES (?, ?, ?)")
      .bind(1, provider)
      .bind(2, socialId)
      .bind(3, customerId)
      .run();
  ++version_;
}

// Clears the customer's expired codes on all channels, adds the new one, then trims the codes of
// the same channel and ticket. The trim comes last so that the new code counts among those kept.
void Store::putCode(std::int64_t customerId, std::string_view channel, std::string_view ticketHash,
                    std::string_view codeHash, std::int64_t expires, std::int64_t now) {
  db_.prepare("DELETE FROM one_time_codes WHERE customer_id = ? AND expires <= ?")
      .bind(1, customerId)
      .bind(2, now)
      .run();
  db_.prepare("INSERT INTO one_time_codes (customer_id, channel, code_hash, expires, ticket) VALUES (?, ?, ?, ?, ?)")
      .bind(1, customerId)
      .bind(2, channel)
      .bind(3, codeHash)
      .bind(4, expires)
      .bind(5, ticketHash)
      .run();
  // Keeps the newest by id: with codes 4, 5, 6 and 7 under one ticket, 5 to 7 stay and 4 goes. The
  // numbered parameters let the customer, channel and ticket be bound once though the statement
  // uses each twice.
  db_.prepare(
         "DELETE FROM one_time_codes WHERE customer_id = ?1 AND channel = ?2 AND ticket = ?4 AND id NOT IN "
         "(SELECT id FROM one_time_codes WHERE customer_id = ?1 AND channel = ?2 AND ticket = ?4 "
         "ORDER BY id DESC LIMIT ?3)")
      .bind(1, customerId)
      .bind(2, channel)
      .bind(3, std::int64_t{kLiveCodes})
      .bind(4, ticketHash)
      .run();
}

// Only checks; a matching code stays until dropCodes or a later clean-up removes it. One whose
// expiry equals `now` is already dead, in line with the `<=` in putCode.
bool Store::hasCode(std::int64_t customerId, std::string_view channel, std::string_view ticketHash,
                    std::string_view codeHash, std::int64_t now) {
  auto found = db_.prepare(
      "SELECT 1 FROM one_time_codes WHERE customer_id = ? AND channel = ? AND ticket = ? AND code_hash = ? AND "
      "expires > ?");
  found.bind(1, customerId).bind(2, channel).bind(3, ticketHash).bind(4, codeHash).bind(5, now);
  return found.step();
}

// Looks across channels, unlike hasCode.
bool Store::hasTicket(std::int64_t customerId, std::string_view ticketHash, std::int64_t now) {
  auto found = db_.prepare("SELECT 1 FROM one_time_codes WHERE customer_id = ? AND ticket = ? AND expires > ?");
  found.bind(1, customerId).bind(2, ticketHash).bind(3, now);
  return found.step();
}

// Takes no ticket, so the codes of the customer's other requests on this channel go as well.
void Store::dropCodes(std::int64_t customerId, std::string_view channel) {
  db_.prepare("DELETE FROM one_time_codes WHERE customer_id = ? AND channel = ?")
      .bind(1, customerId)
      .bind(2, channel)
      .run();
}

// A wrong try counts against all codes of the ticket, since it cannot be told which one was meant.
// Counting comes before the delete: a code at 2 tries reaches 3, which is kCodeTries, and goes in
// the same call.
void Store::countWrongCode(std::int64_t customerId, std::string_view channel, std::string_view ticketHash) {
  db_.prepare("UPDATE one_time_codes SET tries = tries + 1 WHERE customer_id = ? AND channel = ? AND ticket = ?")
      .bind(1, customerId)
      .bind(2, channel)
      .bind(3, ticketHash)
      .run();
  db_.prepare("DELETE FROM one_time_codes WHERE customer_id = ? AND channel = ? AND ticket = ? AND tries >= ?")
      .bind(1, customerId)
      .bind(2, channel)
      .bind(3, ticketHash)
      .bind(4, std::int64_t{kCodeTries})
      .run();
}

void Store::putResetToken(std::int64_t customerId, std::string_view tokenHash, std::int64_t expires) {
  db_.prepare("INSERT OR REPLACE INTO reset_tokens (token_hash, customer_id, expires) VALUES (?, ?, ?)")
      .bind(1, tokenHash)
      .bind(2, customerId)
      .bind(3, expires)
      .run();
}

bool Store::hasResetToken(std::int64_t customerId, std::string_view tokenHash, std::int64_t now) {
  auto found = db_.prepare("SELECT 1 FROM reset_tokens WHERE token_hash = ? AND customer_id = ? AND expires > ?");
  found.bind(1, tokenHash).bind(2, customerId).bind(3, now);
  return found.step();
}

// A token that is unknown, expired or another customer's gives false and deletes nothing. On
// success the delete also clears expired tokens of other accounts, as its second condition is not
// tied to the customer.
bool Store::takeResetToken(std::int64_t customerId, std::string_view tokenHash, std::int64_t now) {
  if (!hasResetToken(customerId, tokenHash, now)) return false;
  // One reset per verified code: every reset token of the account is spent.
  db_.prepare("DELETE FROM reset_tokens WHERE customer_id = ? OR expires <= ?").bind(1, customerId).bind(2, now).run();
  return true;
}

}  // namespace standin
