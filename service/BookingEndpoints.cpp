// The diner's table bookings: pages of upcoming and previous bookings, one booking, cancelling one.
#include "service/AccountDataEndpoints.h"
#include "service/Endpoints.h"
#include "service/RecordIndexes.h"
#include "service/SystemNotifications.h"

namespace standin {

namespace {

namespace index = record_indexes;

const char* const kAccountBookingMissing = "We could not find that booking.";

class AccountBookings {
public:
  explicit AccountBookings(ServiceContext& context) : context_(context) {}

  // Upcoming: not cancelled or rejected, and for today or a later day.
  bool isUpcoming(const Json& booking) const {
    auto status = booking.value("status", std::string());
    if (account_data::equalsIgnoringCase(status, "Cancel") || account_data::equalsIgnoringCase(status, "Rejected"))
      return false;
    return booking.value("booking_date", std::string()) >= account_data::dateText(context_.clock());
  }

  // Upcoming soonest first; previous latest first (those cancelled or rejected ahead of today before the days
  // gone by); neither or both, every booking latest first. A time's bookings come in the order they were made.
  // The page is read and counted in the data's indexes, so its cost does not grow with the diner's bookings.
  Answer list(Call& call) {
    const bool previous = flag(call, "previous_status");
    const bool upcoming = flag(call, "upcoming_status");
    const auto page = account_data::pageRequest(call);
    const auto today = account_data::dateText(context_.clock());
    std::vector<Run> runs;
    if (upcoming && !previous)
      runs.push_back({index::bookingEnded() + " = 0 AND " + index::bookingWhen() + " >= ?", {today}, true});
    else if (previous && !upcoming) {
      runs.push_back({index::bookingEnded() + " = 1 AND " + index::bookingWhen() + " >= ?", {today}, false});
      runs.push_back({index::bookingWhen() + " < ?", {today}, false});
    } else
      runs.push_back({index::bookingWhen() + " >= ''", {}, false});
    std::int64_t total = 0;
    for (auto& run : runs) {
      run.count = countOf(*call.caller, run);
      total += run.count;
    }
    std::vector<Json> rows;
    if (account_data::pageWithin(total, page)) {
      auto skip = (page.page - 1) * page.perPage;
      auto wanted = page.perPage;
      for (const auto& run : runs) {
        if (wanted == 0) break;
        if (skip >= run.count) {
          skip -= run.count;
          continue;
        }
        for (auto& booking : pageOf(*call.caller, run, skip, wanted)) rows.push_back(answered(std::move(booking)));
        wanted -= std::min(wanted, run.count - skip);
        skip = 0;
      }
    }
    return Answer::ok(account_data::pageEnvelopeOf(std::move(rows), total, page));
  }

  Answer one(Call& call) {
    auto booking = callersBooking(call);
    if (!booking) return Answer::failure(404, kAccountBookingMissing);
    return Answer::ok(answered(std::move(*booking)));
  }

  // The one change a diner may make: cancelling an upcoming booking of their own.
  Answer change(Call& call) {
    auto booking = callersBooking(call);
    if (!booking) return Answer::failure(404, kAccountBookingMissing);
    const auto* status = call.param("status");
    if (!status || *status != "Cancel") return Answer::failure(422, "A booking can only be cancelled.");
    if (!isUpcoming(*booking)) return Answer::failure(422, "Only an upcoming booking can be cancelled.");
    const auto* reason = call.param("cancel_reason");
    (*booking)["status"] = "Cancel";
    (*booking)["cancel_reason"] = reason ? *reason : std::string();
    (*booking)["updated"] = account_data::timestampText(context_.clock());
    context_.store.putRecord("booking", (*booking)["id"].get<std::int64_t>(), *call.caller, *booking);
    noteBookingStatus(context_, *booking, "Cancel");
    return Answer::ok(answered(std::move(*booking)));
  }

private:
  // A run of the list: the caller's bookings the condition (with its values) takes, in time order, its
  // number once counted.
  struct Run {
    std::string condition;
    std::vector<Store::SqlValue> values;
    bool soonestFirst;
    std::int64_t count = 0;
  };

  std::int64_t countOf(std::int64_t caller, const Run& run) {
    auto values = run.values;
    values.insert(values.begin(), caller);
    return context_.store
        .selectNumber("SELECT COUNT(*) FROM records WHERE kind = 'booking' AND parent = ? AND " + run.condition, values)
        .value_or(0);
  }

  std::vector<Json> pageOf(std::int64_t caller, const Run& run, std::int64_t offset, std::int64_t limit) {
    auto values = run.values;
    values.insert(values.begin(), caller);
    values.push_back(limit);
    values.push_back(offset);
    return context_.store.selectRecords("SELECT body FROM records WHERE kind = 'booking' AND parent = ? AND " +
                                            run.condition + " ORDER BY " + index::bookingWhen() +
                                            (run.soonestFirst ? "" : " DESC") + ", id LIMIT ? OFFSET ?",
                                        values);
  }

  static bool flag(const Call& call, const char* name) {
    const auto* value = call.param(name);
    return value && *value == "1";
  }

  std::optional<Json> callersBooking(const Call& call) {
    auto id = parseId(call.pathValues.at(0));
    auto booking = id ? context_.store.record("booking", *id) : std::nullopt;
    if (!booking || booking->value("customer_id", std::int64_t{-1}) != *call.caller) return std::nullopt;
    return booking;
  }

  // With the restaurant, as the booking screens show it.
  Json answered(Json booking) {
    auto restaurantId = parseId(booking.value("restaurant_id", std::string()));
    auto restaurant = restaurantId ? context_.store.record("restaurant", *restaurantId) : std::nullopt;
    booking["restaurant"] = restaurant ? *restaurant : Json::object();
    return booking;
  }

  ServiceContext& context_;
};

}  // namespace

void registerBookingEndpoints(Router& router, ServiceContext& context) {
  auto bookings = std::make_shared<AccountBookings>(context);
  auto bind = [bookings](Answer (AccountBookings::*member)(Call&)) {
    return [bookings, member](Call& call) { return ((*bookings).*member)(call); };
  };
  router.add("GET", api("bookings"), Access::Customer, bind(&AccountBookings::list));
  router.add("GET", api("bookings/{}"), Access::Customer, bind(&AccountBookings::one));
  router.add("POST", api("bookings/{}"), Access::Customer, bind(&AccountBookings::change));
}

}  // namespace standin
