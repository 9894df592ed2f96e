#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "service/Answer.h"
#include "service/Database.h"

namespace standin {

// The range of the ids given to new accounts.
constexpr std::int64_t kFirstRandomAccountId = 100'000'000;
constexpr std::int64_t kLastRandomAccountId = 999'999'999;

// The service's data: customers (with password hashes kept apart from their
// records), JSON records by kind ("restaurant", "category", "menu", ...) and
// named settings documents.
class Store {
public:
  struct Customer {
    std::int64_t id;
    std::string passwordHash;
    Json record;  // the user record as answered, without any secret
  };

  explicit Store(Database& db);

  static void createTables(Database& db);
  bool isSeeded();
  void markSeeded();

  // Customers, found by their sign-in name (the e-mail address, unique without
  // regard to case).
  // New accounts get random ids, so an id tells nothing of how many there are;
  // a record that brings its own id (the seed's) keeps it.
  std::int64_t addCustomer(const std::string& email, const std::string& passwordHash, Json record);
  std::optional<Customer> customer(std::int64_t id);
  std::optional<Customer> customerByEmail(const std::string& email);
  void saveCustomerRecord(std::int64_t id, const Json& record);
  // Every customer's record, as saved.
  std::vector<Json> customerRecords();
  void setPasswordHash(std::int64_t id, const std::string& passwordHash);
  // Removes the account with its sign-in name, codes, reset tokens and social sign-in links.
  void removeCustomer(std::int64_t id);

  // Records. `parent` groups them (a menu item's restaurant, say). The
  // records of a whole kind are answered from a parsed copy that putRecord
  // and the end of a transaction renew, so records change only through
  // putRecord.
  void putRecord(std::string_view kind, std::int64_t id, std::optional<std::int64_t> parent, const Json& body);
  std::optional<Json> record(std::string_view kind, std::int64_t id);
  // Removes the records of a kind under `parent`; gives them as they were.
  std::vector<Json> removeRecordsOf(std::string_view kind, std::int64_t parent);
  std::vector<Json> records(std::string_view kind);
  std::vector<Json> recordsOf(std::string_view kind, std::int64_t parent);
  // A page of the records of a kind under `parent`: those with an id above `afterId` whose top-level members
  // `matching` name hold the given whole numbers, by id, at most `limit` of them.
  using MemberValues = std::vector<std::pair<std::string_view, std::int64_t>>;
  std::vector<Json> pageOf(std::string_view kind, std::int64_t parent, const MemberValues& matching,
                           std::int64_t afterId, std::size_t limit);
  // The parsed records of a kind, shared rather than copied; kept until one of the kind is written.
  std::shared_ptr<const std::vector<Json>> sharedRecords(std::string_view kind);
  // The highest id of a kind (0 when there is none), read from the index.
  std::int64_t highestId(std::string_view kind);
  // Reads of the records table whose SQL the service's own code writes (never text a request brought), for
  // reads that go by the indexes RecordIndexes makes: the bodies `sql` selects, or the number in its first row
  // (nothing when it gives no row, or no number).
  // Each "?" takes the next of `values`.
  using SqlValue = std::variant<std::int64_t, std::string>;
  std::vector<Json> selectRecords(std::string_view sql, const std::vector<SqlValue>& values);
  std::optional<std::int64_t> selectNumber(std::string_view sql, const std::vector<SqlValue>& values);

  // Records found by a member the lookups use, through its index rather than by reading the kind.
  enum class Lookup { StripeId, ClientSecret, StripeTokenId };
  std::vector<Json> recordsWith(std::string_view kind, Lookup member, std::string_view value);
  std::optional<Json> recordWith(std::string_view kind, Lookup member, std::string_view value);

  // Moves on whenever anything an answer may show is written (or a transaction ends).
  std::uint64_t dataVersion() const { return version_.load(); }

  void putSetting(std::string_view key, const Json& body);
  void removeSetting(std::string_view key);
  std::optional<Json> setting(std::string_view key);

  // Accounts made by a social sign-in, by provider and exact id.
  std::optional<std::int64_t> socialAccount(std::string_view provider, std::string_view socialId);
  void addSocialAccount(std::string_view provider, std::string_view socialId, std::int64_t customerId);

  // One-time codes, kept hashed, each with the ticket (hashed too) of the request it was sent for: a code is
  // tried only with its ticket. A few live codes per channel and ticket are kept, so a new request does not
  // spoil the one the customer is typing; a ticket's codes die after `kCodeTries` wrong tries with it.
  static constexpr int kLiveCodes = 3;
  static constexpr int kCodeTries = 3;
  void putCode(std::int64_t customerId, std::string_view channel, std::string_view ticketHash,
               std::string_view codeHash, std::int64_t expires, std::int64_t now);
  bool hasCode(std::int64_t customerId, std::string_view channel, std::string_view ticketHash,
               std::string_view codeHash, std::int64_t now);
  // Whether a ticket has a live code of the customer's.
  bool hasTicket(std::int64_t customerId, std::string_view ticketHash, std::int64_t now);
  void dropCodes(std::int64_t customerId, std::string_view channel);
  void countWrongCode(std::int64_t customerId, std::string_view channel, std::string_view ticketHash);

  // Single-use reset tokens, kept hashed.
  void putResetToken(std::int64_t customerId, std::string_view tokenHash, std::int64_t expires);
  bool takeResetToken(std::int64_t customerId, std::string_view tokenHash, std::int64_t now);
  // Whether the token is live, without spending it.
  bool hasResetToken(std::int64_t customerId, std::string_view tokenHash, std::int64_t now);

  // One transaction on the calling thread: what it writes is kept together
  // or not at all. Rolled back unless committed.
  class Transaction {
  public:
    explicit Transaction(Store& store) : store_(store) { begin(); }
    ~Transaction() {
      if (open_) try {
          store_.rollback();
        } catch (...) {
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void begin() {
      if (open_) return;
      store_.begin();
      open_ = true;
    }
    void commit() {
      if (!open_) return;
      open_ = false;
      store_.commit();
    }
    void rollback() {
      if (!open_) return;
      open_ = false;
      store_.rollback();
    }

  private:
    Store& store_;
    bool open_ = false;
  };

  void begin() { db_.exec("BEGIN IMMEDIATE"); }
  void commit() {
    db_.exec("COMMIT");
    forgetWrittenKinds();
  }
  void rollback() {
    db_.exec("ROLLBACK");
    forgetWrittenKinds();
  }

private:
  std::vector<Json> readRecords(Database::Statement& statement);
  void forgetParsedRecords(std::string_view kind);
  // At the end of a transaction, the kinds it wrote are read afresh: a copy parsed within it may hold what a
  // rollback undid. The parsed copies of the other kinds still hold.
  void forgetWrittenKinds();

  Database& db_;
  std::atomic<std::uint64_t> version_{1};
  std::mutex parsedMutex_;
  std::uint64_t parsedGeneration_ = 0;
  std::map<std::string, std::shared_ptr<const std::vector<Json>>, std::less<>> parsed_;
  std::set<std::string, std::less<>> written_;  // the kinds written since the last transaction ended
};

}  // namespace standin
