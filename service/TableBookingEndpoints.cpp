// Asking for a table: the booking times a restaurant offers on a day, the booking request with its refusals
// and verification, a dine-in request from a table's code, and (test mode) a restaurant's answer to a booking.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <variant>

#include "service/AccountDataEndpoints.h"
#include "service/DateFields.h"
#include "service/Endpoints.h"
#include "service/LondonTime.h"
#include "service/StatusPushes.h"
#include "service/SystemNotifications.h"
#include "service/TableBookingEndpoints.h"

namespace standin {

namespace {

// The step between offered start times. It is shorter than a sitting, so neighbouring slots
// overlap: 05:00 PM and 05:30 PM are both offered although the first table is taken until 06:00
// PM.
constexpr int kBookingSlotMinutes = 30;
// A table is booked for an hour, so the last slot of a session is an hour before it closes.
constexpr int kBookingSittingMinutes = 60;
// Today's slots start this long after the present.
constexpr int kBookingNoticeMinutes = 30;
// The highest guest count accepted, itself included, for bookings and dine-in requests alike.
constexpr int kMostGuests = 50;
// How far ahead a table is booked.
constexpr int kBookingWindowDays = 90;
const char* const kNoBookingsMessage = "Restaurant is not accpeting reservation at the moment.";
// Answers both a code no restaurant has and the code of a restaurant that does not offer dine-in,
// so the two cases read the same to the app.
const char* const kUnknownTableCode = "We do not know that table code.";

// Strips spaces and tabs only, not line ends. Text of nothing but blanks gives an empty string;
// without that early return, substr would be called with npos and throw.
std::string trimmedBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A time as a restaurant's record or the app writes it ("05:00 PM"), blanks around it aside.
std::optional<int> bookingMinutesOfDay(const std::string& raw) { return date_fields::clockMinutes(trimmedBlanks(raw)); }

// Turns minutes after midnight into the twelve-hour text the app shows: 0 gives "12:00 AM", 750
// gives "12:30 PM" and 1020 gives "05:00 PM". The hour wraps at 24, so 1440 reads "12:00 AM"
// again.
std::string bookingSlotLabel(int minutes) {
  char text[16];
  const int hour = minutes / 60 % 24;
  std::snprintf(text, sizeof text, "%02d:%02d %s", hour % 12 == 0 ? 12 : hour % 12, minutes % 60,
                hour < 12 ? "AM" : "PM");
  return text;
}

// Reads a text member without throwing: a missing key and a value of another type both give an
// empty string, which callers treat as "not set".
std::string text(const Json& record, const char* key) {
  auto found = record.find(key);
  return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The same for whole numbers, with 0 as "not set". A number stored as text also reads as 0.
std::int64_t number(const Json& record, const char* key) {
  auto found = record.find(key);
  return found != record.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

// The handlers behind the booking and dine-in routes. It keeps no state between calls: what lasts
// is read from and written to the context's store, and the context must outlive this object.
class TableBookings {
public:
  explicit TableBookings(ServiceContext& context) : context_(context) {}

  // The slots of a day at a restaurant, in time order; none for a past day or a day past the booking window,
  // and today's only from a little after now.
  std::vector<int> offeredMinutes(const Json& restaurant, std::chrono::sys_days day) const {
    // The day and the minutes are worked out in London local time because opening times are
    // wall-clock times. At 23:30 UTC in July it is already 00:30 in London, so "today" is the next
    // day.
    const auto now = londonLocalSeconds(context_.clock());
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(now)));
    // Both ends count: today and the 90th day after it can be booked, the 91st cannot.
    if (day < today || day > today + std::chrono::days(kBookingWindowDays)) return {};
    // For today, the whole minutes since midnight plus the notice. At 16:45:50 that is 1005 + 30 =
    // 1035, so the 05:00 PM slot (1020) is left out and 05:30 PM (1050) is the first offered.
    // Later days start from 0, which leaves out nothing.
    const int notBefore = day == today ? int((now - std::chrono::sys_seconds(today).time_since_epoch().count()) / 60) +
                                             kBookingNoticeMinutes
                                       : 0;
    // The weekday's name is the prefix of the record's keys for that day, so its spelling has to
    // match theirs.
    const std::string weekday = date_fields::weekdayName(day);
    // A day marked closed offers nothing, even if opening times are still stored for it. A missing
    // status does not close the day.
    if (equalsClosed(text(restaurant, (weekday + "_status").c_str()))) return {};
    std::vector<int> minutes;
    // A day has up to two sessions. They are walked in the record's order and not sorted
    // afterwards, so the result is in time order when the first session comes before the second.
    for (auto [open, close] :
         {std::pair{"_first_opentime", "_first_closetime"}, std::pair{"_second_opentime", "_second_closetime"}}) {
      auto from = bookingMinutesOfDay(text(restaurant, (weekday + open).c_str()));
      auto to = bookingMinutesOfDay(text(restaurant, (weekday + close).c_str()));
      // A session lacking a readable opening or closing time is skipped by itself, so a restaurant
      // with one session a day still offers that one.
      if (!from || !to) continue;
      // The whole sitting must fit before closing. A session from 12:00 to 14:30 (720 to 870)
      // gives 720, 750, 780 and 810, since 810 + 60 is exactly 870; one shorter than an hour gives
      // none.
      for (int at = *from; at + kBookingSittingMinutes <= *to; at += kBookingSlotMinutes)
        if (at >= notBefore) minutes.push_back(at);
    }
    // Stored bookings play no part here, so a slot stays on offer however many diners have asked
    // for it.
    return minutes;
  }

  // Answers the day's slots as one comma-separated text, such as "05:00 PM,05:30 PM". A readable
  // day without slots is still a success, with an empty "booking"; only an unknown or non-booking
  // restaurant or an unreadable date is refused.
  Answer slots(Call& call) {
    auto restaurant = bookableRestaurant(call);
    if (auto* refused = std::get_if<Answer>(&restaurant)) return *refused;
    const auto& found = std::get<Json>(restaurant);
    // "05-Jan-2025", as the app writes a booking's day.
    auto day = call.param("date") ? date_fields::dayMonthNameYear(*call.param("date")) : std::nullopt;
    if (!day) return Answer::failure(422, "The date is written dd-MMM-yyyy.");
    std::string joined;
    for (int at : offeredMinutes(found, *day)) {
      if (!joined.empty()) joined += ',';
      joined += bookingSlotLabel(at);
    }
    return Answer::ok(Json{{"id", number(found, "id")}, {"booking", joined}});
  }

  // Checks the restaurant, the day and time, the guests, the contact details and the verification
  // in that order, answers with the first refusal, and writes nothing until all have passed. The
  // route admits only signed-in customers, which is why the caller is used without a check.
  Answer book(Call& call) {
    auto restaurant = bookableRestaurant(call);
    if (auto* refused = std::get_if<Answer>(&restaurant)) return *refused;
    const auto& found = std::get<Json>(restaurant);
    auto day = call.param("booking_date") ? date_fields::dayMonthNameYear(*call.param("booking_date")) : std::nullopt;
    // The app sends a slot as it split it from the list, so a blank beside the comma may come with it.
    auto time = call.param("booking_time") ? bookingMinutesOfDay(*call.param("booking_time")) : std::nullopt;
    if (!day || !time) return Answer::failure(422, "Please select a date and a time for your booking.");
    const int minutes = time.value();
    // The slots are worked out again by the method that listed them, so the posted time must be
    // one of them exactly: 05:15 PM is refused between two half-hour slots, and so is a slot whose
    // notice has run out since the list was fetched.
    auto offered = offeredMinutes(found, *day);
    if (std::find(offered.begin(), offered.end(), minutes) == offered.end())
      return Answer::failure(422, "The restaurant does not take bookings at that time.");
    const auto* guests = call.param("guest_count");
    auto guestCount = guests ? parseId(*guests) : std::nullopt;
    if (!guestCount || *guestCount < 1 || *guestCount > kMostGuests)
      return Answer::failure(422, "Please choose the number of guests.");
    // Takes the first of the names that the call carries, even if its value is blank: an empty
    // "booking_email" is not replaced by "email".
    auto field = [&call](std::initializer_list<const char*> names) {
      for (const char* name : names)
        if (const auto* value = call.param(name)) return trimmedBlanks(*value);
      return std::string();
    };
    const std::string name = field({"customer_name"});
    const std::string email = field({"booking_email", "email"});
    const std::string phone = field({"booking_phone", "phone"});
    // The values are already trimmed, so one made only of blanks counts as missing.
    if (name.empty() || email.empty() || phone.empty())
      return Answer::failure(422, "Please enter your name, email address and phone number.");
    if (auto refusal = verificationRefusal(*call.caller)) return Answer::failure(403, *refusal);

    // Ids start above 700: with no higher id stored the first booking gets 701 and the reference
    // "BK41701", and after 705 comes 706.
    const auto id = std::max<std::int64_t>(context_.store.highestId("booking"), 700) + 1;
    const auto nowSeconds = context_.clock();
    // The customer id is kept as a number but the restaurant id as text, so number() would read
    // the latter as 0. The time is written from the parsed minutes, which gives it one form
    // whatever blanks were posted.
    Json booking{{"id", id},
                 {"customer_id", *call.caller},
                 {"restaurant_id", std::to_string(number(found, "id"))},
                 {"restaurant_name", text(found, "restaurant_name")},
                 {"booking_id", "BK" + std::to_string(41000 + id)},
                 {"customer_name", name},
                 {"guest_count", *guestCount},
                 {"booking_email", email},
                 {"booking_phone", phone},
                 {"booking_instruction", call.param("booking_instruction") ? *call.param("booking_instruction") : ""},
                 {"booking_date", account_data::dateText(std::chrono::sys_seconds(*day).time_since_epoch().count())},
                 {"booking_time", bookingSlotLabel(minutes)},
                 {"status", "Pending"},
                 {"type", "table"},
                 {"cancel_reason", ""},
                 {"created", stampWithFraction(nowSeconds)},
                 {"updated", stampWithFraction(nowSeconds)}};
    // Stored before the restaurant is attached, so the record stays free of a copy of the
    // restaurant, which only the answer carries.
    context_.store.putRecord("booking", id, *call.caller, booking);
    booking["restaurant"] = found;
    return Answer::ok(std::move(booking));
  }

  // Resolves a table code for anyone, signed in or not, and answers just the id, code and name
  // instead of the whole restaurant record.
  Answer dineInTable(Call& call) {
    auto restaurant = dineInRestaurant(call.pathValues.at(0));
    if (!restaurant) return Answer::failure(404, kUnknownTableCode);
    return Answer::ok(Json{{"restaurant_id", number(*restaurant, "id")},
                           {"restaurant_code", text(*restaurant, "seo_url")},
                           {"restaurant_name", text(*restaurant, "restaurant_name")}});
  }

  // Looks the code up again instead of relying on an earlier dineInTable call, so the two can be
  // made independently. A missing code and an unknown one give the same 404.
  Answer dineInRequest(Call& call) {
    const auto* code = call.param("restaurant_code");
    auto restaurant = code ? dineInRestaurant(trimmedBlanks(*code)) : std::nullopt;
    if (!restaurant) return Answer::failure(404, kUnknownTableCode);
    const auto* table = call.param("table_number");
    auto tableNumber = table ? parseId(trimmedBlanks(*table)) : std::nullopt;
    // A fixed range, 1 to 99; the restaurant's record is not asked how many tables it has.
    if (!tableNumber || *tableNumber < 1 || *tableNumber > 99)
      return Answer::failure(422, "That table is not at this restaurant.");
    const auto* guests = call.param("guest_count");
    auto guestCount = guests ? parseId(*guests) : std::nullopt;
    if (!guestCount || *guestCount < 1 || *guestCount > kMostGuests)
      return Answer::failure(422, "Please choose the number of guests.");
    const auto id = context_.store.highestId("dinein_request") + 1;
    Json request{{"id", id},
                 {"customer_id", *call.caller},
                 {"restaurant_id", number(*restaurant, "id")},
                 {"restaurant_name", text(*restaurant, "restaurant_name")},
                 {"table_number", std::to_string(*tableNumber)},
                 {"guest_count", *guestCount},
                 {"status", "Pending"},
                 {"created", stampWithFraction(context_.clock())}};
    context_.store.putRecord("dinein_request", id, *call.caller, request);
    return Answer::ok(std::move(request));
  }

  // Test mode: the restaurant answers a booking, and the diner hears of it by push.
  Answer answerBooking(Call& call) {
    const auto* idText = call.param("booking_id");
    const auto* status = call.param("status");
    auto id = idText ? parseId(*idText) : std::nullopt;
    // The status may be any non-empty text; it is stored and passed on as posted.
    if (!id || !status || status->empty())
      return Answer::failure(400, "A booking's answer needs a \"booking_id\" and a \"status\".");
    auto booking = context_.store.record("booking", *id);
    if (!booking) return Answer::failure(404, "We could not find that booking.");
    (*booking)["status"] = *status;
    // Without a posted reason the booking keeps the one it had.
    if (const auto* reason = call.param("cancel_reason")) (*booking)["cancel_reason"] = *reason;
    (*booking)["updated"] = stampWithFraction(context_.clock());
    // The diner comes from the stored booking, since this route has no signed-in caller, and the
    // record has to stay under the same customer when it is written back.
    const auto customer = number(*booking, "customer_id");
    // Saved before the diner is told, so that an app fetching the booking on hearing of it finds
    // the new status.
    context_.store.putRecord("booking", *id, customer, *booking);
    noteBookingStatus(context_, *booking, *status);
    const bool pushed = pushBookingStatus(context_, customer, *id, *status);
    return Answer::ok(Json{{"id", *id}, {"status", *status}, {"pushed", pushed}});
  }

  // Test mode: whether bookings need a verified channel, and which.
  Answer setVerification(Call& call) {
    // Starts from the stored settings so that the other members of "site_settings" survive the
    // write. A parameter that is not posted leaves its member as it was.
    auto settings = context_.store.setting("site_settings").value_or(Json::object());
    if (const auto* verify = call.param("booking_verify")) {
      auto value = parseId(*verify);
      if (!value) return Answer::failure(400, "\"booking_verify\" is 0 or 1.");
      settings["booking_verify"] = *value;
    }
    if (const auto* type = call.param("booking_verify_type")) settings["booking_verify_type"] = *type;
    context_.store.putSetting("site_settings", settings);
    return Answer::ok(Json{{"booking_verify", settings.value("booking_verify", 0)},
                           {"booking_verify_type", settings.value("booking_verify_type", std::string())}});
  }

private:
  // The word a record uses for a closed day is "close", in any mix of cases.
  static bool equalsClosed(const std::string& status) { return account_data::equalsIgnoringCase(status, "close"); }

  // "2026-12-17T17:40:12.000000Z": the service's request time as the booking screens read it.
  static std::string stampWithFraction(std::int64_t seconds) {
    // Puts a "T" at index 10, right after the ten characters of the date; the length check keeps a
    // shorter text from being written past its end. The fraction is constant because the clock
    // counts whole seconds.
    auto stamp = account_data::timestampText(seconds);
    if (stamp.size() > 10) stamp[10] = 'T';
    return stamp + ".000000Z";
  }

  // Gives either the restaurant's record or the refusal to send, so callers must look for an
  // Answer before taking the Json. A missing, unreadable or unknown id is a 404; a restaurant that
  // takes no bookings is a 422.
  std::variant<Json, Answer> bookableRestaurant(const Call& call) {
    const auto* idText = call.param("restaurant_id");
    auto id = idText ? parseId(*idText) : std::nullopt;
    auto restaurant = id ? context_.store.record("restaurant", *id) : std::nullopt;
    if (!restaurant) return Answer::failure(404, "Restaurant not found.");
    if (!account_data::equalsIgnoringCase(text(*restaurant, "restaurant_booktable"), "yes"))
      return Answer::failure(422, kNoBookingsMessage);
    return std::move(*restaurant);
  }

  std::optional<Json> dineInRestaurant(const std::string& code) {
    // A restaurant without a "seo_url" reads as empty text, so an empty code would otherwise match
    // it.
    if (code.empty()) return std::nullopt;
    for (const auto& restaurant : *context_.store.sharedRecords("restaurant"))
      if (text(restaurant, "seo_url") == code && account_data::equalsIgnoringCase(text(restaurant, "dine_in"), "yes"))
        return restaurant;
    return std::nullopt;
  }

  // The same rule the app follows before it sends a booking: with verification asked for, the channel named
  // must be verified ("both": at least one of the two).
  std::optional<std::string> verificationRefusal(std::int64_t caller) {
    auto settings = context_.store.setting("site_settings").value_or(Json::object());
    // Only the value 1 asks for verification; a missing setting or another number refuses nobody.
    if (!settings.is_object() || settings.value("booking_verify", 0) != 1) return std::nullopt;
    auto customer = context_.store.customer(caller);
    if (!customer) return std::nullopt;
    const bool phoneVerified = number(customer->record, "phone_verify") != 0;
    const bool emailVerified = number(customer->record, "email_verify") != 0;
    std::string type = text(settings, "booking_verify_type");
    // Lowercased so that "Phone" and "phone" mean the same. The cast matters because tolower is
    // undefined for negative char values.
    for (auto& c : type) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (type == "phone" && !phoneVerified) return "Please verify your phone number before booking a table.";
    if (type == "mail" && !emailVerified) return "Please verify your email address before booking a table.";
    // Refuses only when neither channel is verified: a verified phone with an unverified email
    // passes.
    if (type == "both" && !phoneVerified && !emailVerified)
      return "Please verify your email address and phone number before booking a table.";
    return std::nullopt;
  }

  ServiceContext& context_;
};

}  // namespace

void registerTableBookingEndpoints(Router& router, ServiceContext& context) {
  // Each handler holds a copy of this pointer, so the one object lives as long as the routes do.
  // The context is held by reference and must outlive them.
  auto bookings = std::make_shared<TableBookings>(context);
  auto bind = [bookings](Answer (TableBookings::*member)(Call&)) {
    return [bookings, member](Call& call) { return ((*bookings).*member)(call); };
  };
  router.add("GET", api("restaurants/booking-time-slot"), Access::Anyone, bind(&TableBookings::slots));
  router.add("POST", api("bookings"), Access::Customer, bind(&TableBookings::book));
  router.add("GET", api("dine-in/tables/{}"), Access::Anyone, bind(&TableBookings::dineInTable));
  router.add("POST", api("dine-in/requests"), Access::Customer, bind(&TableBookings::dineInRequest));
  // A diner books a few tables an evening and calls a waiter a few times a meal.
  router.limit("POST", api("bookings"), {.perDiner = {{10, 60 * 60}}, .perClient = {{100, 60 * 60}}});
  router.limit("POST", api("dine-in/requests"), {.perDiner = {{20, 60 * 60}}, .perClient = {{200, 60 * 60}}});
  // Outside test mode the routes below are never added. They are open to anyone, so ordinary
  // routes belong above this line.
  if (!context.testMode) return;
  router.add("POST", "/test-mode/booking-status", Access::Anyone, bind(&TableBookings::answerBooking));
  router.add("POST", "/test-mode/booking-verification", Access::Anyone, bind(&TableBookings::setVerification));
}

}  // namespace standin
