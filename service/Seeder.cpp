/*
 * Loads the seed folder into the store inside one transaction: settings first, then the plain
 * records of each kind, the showcase and basket data, the customers, and last the data seeded by
 * the account, address and chat helpers. Files are read through one helper that tells a missing
 * file from a broken one. The store is marked as seeded just before the commit, so a failed run
 * leaves no mark and the next start seeds again.
 */
#include "service/Seeder.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "config/BuildConfig.h"
#include "service/AccountDataSeed.h"
#include "service/AddressData.h"
#include "service/BasketSeeder.h"
#include "service/ChatSeeder.h"
#include "service/PasswordHash.h"
#include "service/RecordKinds.h"
#include "service/ShowcaseSeeder.h"

namespace standin {

Seeder::Seeder(Store& store, std::filesystem::path folder, int passwordIterations)
    : store_(store), folder_(std::move(folder)), passwordIterations_(passwordIterations) {}

namespace {

// A demo account's "password_hash" is made in advance with the default work factor, so a first start makes
// none; for another work factor (tests) the hash is made here from its "password".
std::string seededPasswordHash(const Json& customer, int iterations) {
  // The closing "$" is part of the match: a hash made with 10000 rounds does not pass for one made
  // with 1000.
  const std::string madeFor = "pbkdf2-sha256$" + std::to_string(iterations) + "$";
  if (auto made = customer.find("password_hash");
      made != customer.end() && made->is_string() && made->get<std::string>().starts_with(madeFor))
    return made->get<std::string>();
  return PasswordHash::make(customer.at("password").get<std::string>(), iterations);
}

}  // namespace

Json Seeder::read(const std::string& name) const {
  auto path = folder_ / name;
  std::ifstream file(path);
  // A file that cannot be opened gives a null document, which the steps of seed() pass over.
  if (!file) return Json();
  std::stringstream text;
  text << file.rdbuf();
  // With exceptions turned off, the parser returns a discarded value, and the error below can name
  // the file.
  auto json = Json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) throw std::runtime_error("seed file is not JSON: " + path.string());
  return json;
}

void Seeder::seed() {
  store_.begin();
  try {
    auto settings = read("settings.json");
    if (settings.is_object()) {
      // The publishable key is the build's, so the app and the stand-in agree.
      if (settings.contains("site_settings") && settings["site_settings"].is_object()) {
        auto key = std::string(yumbora::config::paymentPublishableKey());
        settings["site_settings"]["stripe_publishkey"] = key;
        settings["site_settings"]["stripe_publishkeyTest"] = key;
      }
      for (const auto& [key, body] : settings.items()) store_.putSetting(key, body);
    }

    for (const auto& kind : recordKinds()) {
      auto rows = read(kind.name + ".json");
      if (rows.is_null()) continue;
      if (!rows.is_array()) throw std::runtime_error("seed file is not a list: " + kind.name + ".json");
      for (const auto& row : rows) {
        if (!row.is_object() || !row.contains("id") || !row["id"].is_number_integer())
          throw std::runtime_error("seed record without an integer id in " + kind.name + ".json");
        // Stays empty when the kind has no parent key or the row holds no integer under it; the
        // record is stored all the same.
        std::optional<std::int64_t> parent;
        if (!kind.parentKey.empty() && row.contains(kind.parentKey) && row[kind.parentKey].is_number_integer())
          parent = row[kind.parentKey].get<std::int64_t>();
        store_.putRecord(kind.name, row["id"].get<std::int64_t>(), parent, row);
      }
    }

    seedShowcaseMenus(store_, folder_);
    seedBasketRecords(store_, folder_);

    auto customers = read("customers.json");
    if (customers.is_array()) {
      for (const auto& customer : customers) {
        // at() throws on a missing field, which undoes the whole seeding.
        const auto& record = customer.at("record");
        store_.addCustomer(record.at("username").get<std::string>(), seededPasswordHash(customer, passwordIterations_),
                           record);
      }
    }
    seedAccountData(store_, folder_);
    seedAddressData(store_, folder_);
    seedChatRecords(store_, folder_);
    store_.markSeeded();
    store_.commit();
  } catch (...) {
    // The records written so far are taken back before the error goes on to the caller.
    store_.rollback();
    throw;
  }
}

}  // namespace standin
