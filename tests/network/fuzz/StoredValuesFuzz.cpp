// The keyed defaults' rows as another program or a damaged disk may leave them: any bytes as the stored
// value of every key the app reads, read through the defaults' typed getters and the app's stored values.
// A row that cannot be read reads as nothing; nothing crashes.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/UserDefaults.h"

namespace {

constexpr std::string_view kStoredKeys[] = {
    yumbora::StoredKey::userData,
    yumbora::StoredKey::customerId,
    yumbora::StoredKey::deviceToken,
    yumbora::StoredKey::selectedAddress,
    yumbora::StoredKey::currentAddress,
    yumbora::StoredKey::selectedCard,
    yumbora::StoredKey::selectedPaymentMode,
    yumbora::StoredKey::cartRestaurant,
    yumbora::StoredKey::previousCart,
    yumbora::StoredKey::restaurantWithCart,
    yumbora::StoredKey::siteSettings,
    yumbora::StoredKey::siteReferral,
    yumbora::StoredKey::dietary,
    yumbora::StoredKey::isLogin,
};

struct StoredValuesFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("yumbora-stored-fuzz-" + std::to_string(::getpid()));
  StoredValuesFolder() {
    std::filesystem::create_directories(path);
    platform::foundation::UserDefaults::setStandardPath(path / "defaults.sqlite");
    platform::foundation::UserDefaults::standard().set("created", true);
  }
  ~StoredValuesFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

std::filesystem::path storedValuesFile() {
  static const StoredValuesFolder folder;
  return folder.path / "defaults.sqlite";
}

// Written beside the defaults' own connection, as another writer would.
void writeRows(const std::uint8_t* data, std::size_t size) {
  sqlite3* db = nullptr;
  if (sqlite3_open(storedValuesFile().c_str(), &db) == SQLITE_OK) {
    // One transaction, not made durable: the rows only need to be there for the reads that follow.
    sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO defaults (key, value) VALUES (?1, ?2)", -1, &statement,
                           nullptr) == SQLITE_OK) {
      for (auto key : kStoredKeys) {
        sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_blob(statement, 2, size ? data : reinterpret_cast<const std::uint8_t*>(""), int(size),
                          SQLITE_STATIC);
        sqlite3_step(statement);
        sqlite3_reset(statement);
      }
    }
    sqlite3_finalize(statement);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  storedValuesFile();
  writeRows(data, size);
  auto& defaults = platform::foundation::UserDefaults::standard();
  for (auto key : kStoredKeys) {
    (void)defaults.value(key);
    (void)defaults.string(key);
    (void)defaults.integer(key);
    (void)defaults.number(key);
    (void)defaults.boolean(key);
    (void)defaults.bytes(key);
    (void)defaults.flag(key);
    (void)defaults.array(key);
    (void)defaults.dictionary(key);
  }
  using yumbora::StoredValues;
  (void)StoredValues::userData();
  (void)StoredValues::customerId();
  (void)StoredValues::deviceToken();
  (void)StoredValues::selectedAddress();
  (void)StoredValues::currentAddress();
  (void)StoredValues::selectedCard();
  (void)StoredValues::selectedPaymentMode();
  (void)StoredValues::cartRestaurant();
  (void)StoredValues::previousCart();
  (void)StoredValues::restaurantWithCart();
  (void)StoredValues::siteSettings();
  (void)StoredValues::siteReferral();
  (void)StoredValues::dietary();
  return 0;
}
