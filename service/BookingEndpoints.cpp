// The diner's table bookings: pages of upcoming and previous bookings, one booking, cancelling one.
#include "service/AccountDataEndpoints.h"
#include "service/Endpoints.h"
#include "service/SystemNotifications.h"

namespace standin {

namespace {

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

  Answer list(Call& call) {
    const bool previous = flag(call, "previous_status");
    const bool upcoming = flag(call, "upcoming_status");
    auto bookings = context_.store.recordsOf("booking", *call.caller);
    std::vector<Json> rows;
    for (auto& booking : bookings)
      if (previous == upcoming || isUpcoming(booking) == upcoming) rows.push_back(std::move(booking));
    // Upcoming soonest first; the others latest first.
    std::stable_sort(rows.begin(), rows.end(), [upcoming, previous](const Json& a, const Json& b) {
      auto when = [](const Json& row) {
        return row.value("booking_date", std::string()) + " " + row.value("booking_time", std::string());
      };
      return upcoming && !previous ? when(a) < when(b) : when(a) > when(b);
    });
    auto envelope = account_data::pageEnvelope(std::move(rows), account_data::pageRequest(call));
    for (auto& booking : envelope["data"]) booking = answered(std::move(booking));
    return Answer::ok(std::move(envelope));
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
