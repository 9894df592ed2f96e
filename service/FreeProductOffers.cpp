/*
 * Works out which free products a basket earns from a restaurant's stored offers and lists them as
 * basket lines. earnedGrant() goes through the offers in their stored order and returns the first
 * usable one as a Grant, which eligibleLines() then turns into lines from the menu records. The
 * small readers at the top give an empty text or 0 for a missing member, so an incomplete offer
 * drops out without an error.
 */
#include "service/FreeProductOffers.h"

#include "service/DateFields.h"
#include "service/Endpoints.h"

namespace standin::free_products {

namespace {

std::string offerText(const Json& json, const char* key) {
  auto found = json.find(key);
  return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}

double offerNumber(const Json& json, const char* key) {
  auto found = json.find(key);
  return found != json.end() && found->is_number() ? found->get<double>() : 0;
}

std::int64_t offerWhole(const Json& json, const char* key) { return wholeMember(json, key); }

bool offerIsLive(const Json& offer, std::optional<std::chrono::sys_days> day, bool delivery) {
  // The offer must be switched on and also be open to the service asked for; each flag may be
  // stored as 1 or as "1".
  if (offerWhole(offer, "status") != 1 || offerWhole(offer, delivery ? "delivery_type" : "pickup_type") != 1)
    return false;
  auto days = offerText(offer, "day");
  // Lower case, to match the names weekdayName() gives.
  for (auto& c : days) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto weekday = day ? date_fields::weekdayName(*day) : std::string();
  if (!days.empty() && days.find(weekday) == std::string::npos) return false;
  return !day || date_fields::withinDays(*day, offerText(offer, "offer_from"), offerText(offer, "offer_to"));
}

}  // namespace

std::vector<std::int64_t> productIdsOf(const Json& offerId) {
  std::vector<std::int64_t> ids;
  if (offerId.is_number_integer()) {
    if (offerId.get<std::int64_t>() > 0) ids.push_back(offerId.get<std::int64_t>());
    return ids;
  }
  if (!offerId.is_string()) return ids;
  const auto text = offerId.get<std::string>();
  std::size_t at = 0;
  while (at <= text.size()) {
    auto comma = text.find(',', at);
    auto piece = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    // Pieces that are no positive id are dropped and the rest kept. A blank counts as part of a
    // piece, so "90125, 90126" gives only 90125. Repeated ids stay repeated.
    if (auto id = parseId(piece); id && *id > 0) ids.push_back(*id);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return ids;
}

std::optional<Grant> earnedGrant(Store& store, std::int64_t restaurantId, double paidSubTotal,
                                 std::optional<std::chrono::sys_days> day, bool delivery) {
  auto offers = store.record("offer_all", restaurantId);
  if (!offers || !offers->contains("multiple_price_offers") || !(*offers)["multiple_price_offers"].is_array())
    return std::nullopt;
  for (const auto& offer : (*offers)["multiple_price_offers"]) {
    if (offerText(offer, "offer_mode") != "product" || !offerIsLive(offer, day, delivery)) continue;
    // A subtotal equal to the purchase price is enough.
    if (paidSubTotal < offerNumber(offer, "purchase_price")) continue;
    Grant grant;
    grant.offerId = offerWhole(offer, "id");
    grant.allowance = offerWhole(offer, "offer_qty");
    // value() throws on JSON that is no object, but the offer_mode test above lets only objects
    // get this far. A missing "offer_id" becomes null and gives no products.
    grant.productIds = productIdsOf(offer.value("offer_id", Json()));
    // An offer that would give nothing away is passed over, so it does not hide a usable one
    // further down.
    if (grant.allowance < 1 || grant.productIds.empty()) continue;
    return grant;
  }
  return std::nullopt;
}

Json eligibleLines(Store& store, const Grant& grant, std::int64_t restaurantId) {
  Json lines = Json::array();
  for (auto id : grant.productIds) {
    auto item = store.record("menu", id);
    // Products without a record, of another restaurant or marked as deleted are left out, so the
    // result may be an empty array.
    if (!item || offerWhole(*item, "restaurant_id") != restaurantId || item->value("delete_status", "0") == "1")
      continue;
    // Lines are numbered by what has been added, so a skipped product leaves no gap: of three
    // products with the second deleted, the others get 1 and 2. With an allowance of 2, each line
    // says 2; the limit across all the lines together is not applied here.
    lines.push_back(Json{{"id", lines.size() + 1},
                         {"menu_id", id},
                         {"menu_name", offerText(*item, "menu_name")},
                         {"quantity", grant.allowance},
                         {"menu_price", 0.0},
                         {"total_price", 0.0},
                         {"subaddons_name", ""},
                         {"restaurant_id", restaurantId}});
  }
  return lines;
}

}  // namespace standin::free_products
