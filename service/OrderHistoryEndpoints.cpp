// The diner's orders (paged by tab, the last one, one by id), dine-in orders and writing a review.
#include <array>

#include "service/AccountDataEndpoints.h"
#include "service/Endpoints.h"
#include "service/OrderLookups.h"
#include "service/RecordIndexes.h"
#include "service/SavedCards.h"

namespace standin {

namespace {

const char* const kHistoryOrderMissing = "We could not find that order.";
// The longest review text, in bytes.
constexpr std::size_t kMaxReviewBytes = 2000;

// How far an order's state has gone, by its status text in any letter case: over and handed to the diner
// (the only orders a review may follow), over without reaching the diner, or still under way.
enum class HistoryOrderEnd { handedOver, stopped, underWay };

HistoryOrderEnd historyOrderEnd(const Json& order) {
  static constexpr std::array<std::pair<std::string_view, HistoryOrderEnd>, 5> finished{{
      {"Delivered", HistoryOrderEnd::handedOver},
      {"Collected", HistoryOrderEnd::handedOver},
      {"Cancelled", HistoryOrderEnd::stopped},
      {"Rejected", HistoryOrderEnd::stopped},
      {"Failed", HistoryOrderEnd::stopped},
  }};
  auto status = order.value("status", std::string());
  for (const auto& [known, end] : finished)
    if (account_data::equalsIgnoringCase(status, known)) return end;
  return HistoryOrderEnd::underWay;
}

// "2026-03-02 21:11:00" as the app reads a line's time: "2026-03-02T21:11:00".
std::string lineTimestamp(std::string created) {
  if (created.size() > 10 && created[10] == ' ') created[10] = 'T';
  return created;
}

bool historyFlagSet(const Call& call, const char* name) {
  const auto* value = call.param(name);
  return value && *value == "1";
}

class AccountOrderHistory {
public:
  explicit AccountOrderHistory(ServiceContext& context) : context_(context) {}

  // "previous_status" 1 lists finished orders, "upcoming_status" 1 those under way, neither every order;
  // "completed" 1 only those whose placing went through; "last_order" 1 gives the latest delivered order alone.
  // A page is read in the order of the data's indexes and counted there, so its cost does not grow with the
  // diner's history.
  Answer list(Call& call) {
    order_lookups::OrderFilter filter;
    if (historyFlagSet(call, "last_order")) {
      filter.deliveredOnly = true;
      Json data = Json::array();
      for (auto& order : order_lookups::newest(context_.store, *call.caller, filter, 0, 1))
        data.push_back(answered(std::move(order)));
      return Answer::ok(Json{{"id", 0}, {"data", std::move(data)}});
    }
    const bool previous = historyFlagSet(call, "previous_status");
    const bool upcoming = historyFlagSet(call, "upcoming_status");
    if (previous != upcoming) filter.finished = previous;
    if (historyFlagSet(call, "completed")) filter.completed = true;
    const auto page = account_data::pageRequest(call);
    const auto total = order_lookups::count(context_.store, *call.caller, filter);
    std::vector<Json> rows;
    if (account_data::pageWithin(total, page))
      for (auto& order :
           order_lookups::newest(context_.store, *call.caller, filter, (page.page - 1) * page.perPage, page.perPage))
        rows.push_back(answered(std::move(order)));
    return Answer::ok(account_data::pageEnvelopeOf(std::move(rows), total, page));
  }

  Answer one(Call& call) {
    auto order = callersOrder(call, call.pathValues.at(0));
    if (!order) return Answer::failure(404, kHistoryOrderMissing);
    return Answer::ok(answered(std::move(*order)));
  }

  // The dine-in orders the restaurants' tills keep for the caller. Each till knows the diner by a number of
  // its own (an order's "customer"); a request naming one in "customer_id" gets that till's orders alone, so
  // one restaurant's, and a request naming none gets every till's. No till knows anybody by 0.
  Answer dineIn(Call& call) {
    auto orders = context_.store.recordsOf("dinein_order", *call.caller);
    account_data::sortNewestFirst(orders, "delivery_date");
    const auto* tillNumber = call.param("customer_id");
    const auto wanted = tillNumber ? parseId(*tillNumber) : std::nullopt;
    // 0 is nobody's number, and a number that does not read as one matches nobody either.
    const std::int64_t till = wanted.value_or(0);
    Json answer = Json::array();
    for (auto& order : orders) {
      if (tillNumber && (till == 0 || tillCustomerOf(order) != till)) continue;
      answer.push_back(std::move(order));
    }
    return Answer::ok(std::move(answer));
  }

  // A review of one of the caller's delivered or collected orders, once; the restaurant is the order's own.
  Answer review(Call& call) {
    const auto* orderId = call.param("order_id");
    auto order = orderId ? callersOrder(call, *orderId) : std::nullopt;
    if (!order) return Answer::failure(404, kHistoryOrderMissing);
    if (historyOrderEnd(*order) != HistoryOrderEnd::handedOver)
      return Answer::failure(422, "Only a delivered order can be reviewed.");
    const auto restaurantId = order->value("restaurant_id", std::int64_t{0});
    if (reviewOf(*order)) return Answer::failure(422, "This order has already been reviewed.");
    const auto* ratingText = call.param("rating");
    auto rating = ratingText ? parseId(*ratingText) : std::nullopt;
    if (!rating || *rating < 1 || *rating > 5) return Answer::failure(422, "The rating must be from 1 to 5.");
    const auto* messageText = call.param("message");
    std::string message = messageText ? *messageText : std::string();
    if (message.size() > kMaxReviewBytes) return Answer::failure(422, "The review is too long.");
    auto customer = context_.store.customer(*call.caller);
    if (!customer) return Answer::failure(404, kHistoryOrderMissing);
    const Json& user = customer->record;
    Json review{{"id", account_data::nextRecordId(context_.store, "review")},
                {"restaurant_id", restaurantId},
                {"order_id", order->value("id", std::int64_t{0})},
                {"customer_id", *call.caller},
                {"status", 1},
                {"message", message},
                {"rating", *rating},
                {"responce", ""},
                {"created", account_data::timestampText(context_.clock())},
                {"first_name", user.value("first_name", "")},
                {"user",
                 {{"id", *call.caller},
                  {"username", ""},
                  {"first_name", user.value("first_name", "")},
                  {"last_name", user.value("last_name", "")},
                  {"image_url", user.value("image_url", "")}}}};
    context_.store.putRecord("review", review["id"].get<std::int64_t>(), restaurantId, review);
    return Answer::ok(publicReview(std::move(review)));
  }

private:
  std::optional<Json> callersOrder(const Call& call, const std::string& idText) {
    auto id = parseId(idText);
    auto order = id ? context_.store.record("order", *id) : std::nullopt;
    if (!order || order->value("customer_id", std::int64_t{-1}) != *call.caller) return std::nullopt;
    return order;
  }

  // The number the restaurant's till knows the diner by; 0 when the order carries none.
  static std::int64_t tillCustomerOf(const Json& order) {
    auto customer = order.find("customer");
    if (customer == order.end() || !customer->is_object()) return 0;
    auto id = customer->find("id");
    return id != customer->end() && id->is_number_integer() ? id->get<std::int64_t>() : 0;
  }

  // Found by the order it reviews, however many reviews the restaurant has.
  std::optional<Json> reviewOf(const Json& order) {
    auto found = context_.store.selectRecords(
        "SELECT body FROM records WHERE kind = 'review' AND parent = ? AND " + record_indexes::member("$.order_id") +
            " = ? ORDER BY id LIMIT 1",
        {order.value("restaurant_id", std::int64_t{0}), order.value("id", std::int64_t{0})});
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
  }

  // The restaurant without its opening times, which the restaurant's own answer carries; a page of orders
  // stays small.
  static Json restaurantSummary(Json restaurant) {
    restaurant.erase("restaurant_timing");
    for (auto member = restaurant.begin(); member != restaurant.end();) {
      const std::string& key = member.key();
      bool dayTime = key.ends_with("_opentime") || key.ends_with("_closetime") ||
                     (key.ends_with("day_status") && key != "restaurant_status");
      member = dayTime ? restaurant.erase(member) : std::next(member);
    }
    return restaurant;
  }

  // Each line names its restaurant and when it was ordered, as the receipt and the cards read them.
  void linesWithTheirRestaurant(Json& order) {
    auto lines = order.find("cart_view");
    if (lines == order.end() || !lines->is_array()) return;
    const auto orderRestaurant = order.value("restaurant_id", std::int64_t{0});
    const std::string created = lineTimestamp(order.value("created", std::string()));
    for (auto& line : *lines) {
      if (!line.is_object()) continue;
      const auto id = line.contains("restaurant_id") && line["restaurant_id"].is_number_integer()
                          ? line["restaurant_id"].get<std::int64_t>()
                          : orderRestaurant;
      if (id == orderRestaurant && order["restaurant"].is_object() && !order["restaurant"].empty()) {
        line["restaurant"] = order["restaurant"];
      } else {
        auto restaurant = context_.store.record("restaurant", id);
        line["restaurant"] = restaurant ? restaurantSummary(std::move(*restaurant)) : Json::object();
      }
      if (!line.contains("created") || !line["created"].is_string() || line["created"].get<std::string>().empty())
        line["created"] = created;
    }
  }

  static Json publicReview(Json review) {
    for (const char* key : {"restaurant_id", "order_id", "customer_id", "status"}) review.erase(key);
    return review;
  }

  // The order as the app reads it: with its restaurant, its review and the masked card it was paid with.
  Json answered(Json order) {
    auto restaurant = context_.store.record("restaurant", order.value("restaurant_id", std::int64_t{0}));
    order["restaurant"] = restaurant ? restaurantSummary(std::move(*restaurant)) : Json::object();
    auto review = reviewOf(order);
    order["reviews"] = review ? publicReview(std::move(*review)) : Json::array();
    auto card = context_.store.record("card", order.value("card_id", std::int64_t{0}));
    order["card_view"] = card ? maskedCard(*card) : Json::array();
    linesWithTheirRestaurant(order);
    // What the service keeps for itself: the basket an order was made from, what it owes, how it was paid.
    for (const char* key :
         {"card_id", "customer_id", "basket_key", "amount_due", "paid", "payment_intent", "abandoned"})
      order.erase(key);
    return order;
  }

  ServiceContext& context_;
};

}  // namespace

void registerOrderHistoryEndpoints(Router& router, ServiceContext& context) {
  auto orders = std::make_shared<AccountOrderHistory>(context);
  auto bind = [orders](Answer (AccountOrderHistory::*member)(Call&)) {
    return [orders, member](Call& call) { return ((*orders).*member)(call); };
  };
  router.add("GET", api("orders"), Access::Customer, bind(&AccountOrderHistory::list));
  router.add("GET", api("orders/{}"), Access::Customer, bind(&AccountOrderHistory::one));
  router.add("GET", api("dinein-orders/order-history"), Access::Customer, bind(&AccountOrderHistory::dineIn));
  router.add("POST", api("reviews"), Access::Customer, bind(&AccountOrderHistory::review));
}

}  // namespace standin
