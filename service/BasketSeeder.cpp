/*
 * Fills the store with payment methods and cards read from JSON files, then derives three order
 * notes for each restaurant. The restaurants must already be in the store, or no notes are made.
 */
#include "service/BasketSeeder.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace standin {

namespace {

Json readPaymentSeed(const std::filesystem::path& path) {
  std::ifstream file(path);
  // A file that cannot be opened counts as an empty list, so seeding goes on without it.
  if (!file) return Json::array();
  std::stringstream text;
  text << file.rdbuf();
  // With exceptions off, broken JSON gives a discarded value, which the array test below also
  // rejects.
  auto json = Json::parse(text.str(), nullptr, false);
  if (!json.is_array()) throw std::runtime_error("seed file is not a JSON list: " + path.string());
  return json;
}

}  // namespace

void seedBasketRecords(Store& store, const std::filesystem::path& folder) {
  for (const auto& method : readPaymentSeed(folder / "payment_method.json"))
    store.putRecord("payment_method", method.at("id").get<std::int64_t>(), std::nullopt, method);
  for (const auto& card : readPaymentSeed(folder / "payment_card.json"))
    store.putRecord("card", card.at("id").get<std::int64_t>(), card.at("customer_id").get<std::int64_t>(), card);
  for (const auto& restaurant : store.records("restaurant")) {
    auto id = restaurant.at("id").get<std::int64_t>();
    const std::pair<const char*, const char*> notes[] = {{"delivery", "Please leave the order at the door"},
                                                         {"pickup", "I will collect from the counter"},
                                                         {"both", "No cutlery, please"}};
    std::int64_t n = 0;
    for (auto [type, message] : notes) {
      // Restaurant 12 gets notes 121, 122 and 123; a tenth note would run into the next
      // restaurant's ids.
      auto extraId = id * 10 + ++n;
      store.putRecord("checkout_extra", extraId, id,
                      Json{{"id", extraId}, {"order_type", type}, {"message", message}, {"restaurant_id", id}});
    }
  }
}

}  // namespace standin
