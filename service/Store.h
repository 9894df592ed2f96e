#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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
  void setPasswordHash(std::int64_t id, const std::string& passwordHash);

  // Records. `parent` groups them (a menu item's restaurant, say). The
  // records of a whole kind are answered from a parsed copy that putRecord
  // and the end of a transaction renew, so records change only through
  // putRecord.
  void putRecord(std::string_view kind, std::int64_t id, std::optional<std::int64_t> parent, const Json& body);
  std::optional<Json> record(std::string_view kind, std::int64_t id);
  std::vector<Json> records(std::string_view kind);
  std::vector<Json> recordsOf(std::string_view kind, std::int64_t parent);

  void putSetting(std::string_view key, const Json& body);
  std::optional<Json> setting(std::string_view key);

  // Accounts made by a social sign-in, by provider and exact id.
  std::optional<std::int64_t> socialAccount(std::string_view provider, std::string_view socialId);
  void addSocialAccount(std::string_view provider, std::string_view socialId, std::int64_t customerId);

  // One-time codes, kept hashed. A few live codes per channel are kept, so a
  // new request does not spoil the one the customer is typing; a code dies
  // after `kCodeTries` wrong tries.
  static constexpr int kLiveCodes = 3;
  static constexpr int kCodeTries = 3;
  void putCode(std::int64_t customerId, std::string_view channel, std::string_view codeHash, std::int64_t expires);
  bool hasCode(std::int64_t customerId, std::string_view channel, std::string_view codeHash, std::int64_t now);
  void dropCodes(std::int64_t customerId, std::string_view channel);
  void countWrongCode(std::int64_t customerId, std::string_view channel);

  // Single-use reset tokens, kept hashed.
  void putResetToken(std::int64_t customerId, std::string_view tokenHash, std::int64_t expires);
  bool takeResetToken(std::int64_t customerId, std::string_view tokenHash, std::int64_t now);

  void begin() { db_.exec("BEGIN IMMEDIATE"); }
  void commit() {
    db_.exec("COMMIT");
    forgetParsedRecords({});
  }
  void rollback() {
    db_.exec("ROLLBACK");
    forgetParsedRecords({});
  }

private:
  std::vector<Json> readRecords(Database::Statement& statement);
  // Empty `kind`: every kind.
  void forgetParsedRecords(std::string_view kind);

  Database& db_;
  std::mutex parsedMutex_;
  std::uint64_t parsedGeneration_ = 0;
  std::map<std::string, std::shared_ptr<const std::vector<Json>>, std::less<>> parsed_;
};

}  // namespace standin
