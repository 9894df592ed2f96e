// Asking for a table on the stand-in: booking times, the booking request and its refusals, verification
// when the settings ask for it, cancelling one's own booking, dine-in requests and the restaurant's answer.
#include "ServiceFixture.h"

namespace standin::testing {
namespace table_booking_tests {

// Friday 15 January 2027, 08:00 in London (winter: UTC).
constexpr std::int64_t kFridayMorning = 1'800'000'000;
constexpr const char* kBookable = "2";    // Saffron Lane takes bookings
constexpr const char* kNoBookings = "1";  // Trattoria Lumo does not

// The tests share one movable clock: SetUp puts now on the Friday morning, and a test may move it
// while the service runs, as the 12:10 case does. Their dates are chosen against that Friday.
class TableBookingTest : public ServiceTest {
protected:
  void SetUp() override {
    // Set before startService, so the service already starts on the tests' date.
    now = kFridayMorning;
    startService();
  }

  Reply slots(const std::string& restaurant, const std::string& date) {
    return get(api("restaurants/booking-time-slot/"), {{"restaurant_id", restaurant}, {"date", date}});
  }

  // A form the signed-in demo diner can book with as it stands: Saturday 07:30 PM is a half hour
  // of the evening session. Tests change a part of it, so a refusal can be put down to that part.
  httplib::Params booking(const std::string& date = "16-Jan-2027", const std::string& time = "07:30 PM") {
    return {{"customer_id", "0"},
            {"restaurant_id", kBookable},
            {"guest_count", "2"},
            {"booking_date", date},
            {"booking_time", time},
            {"customer_name", "Demo Diner"},
            {"booking_email", "diner@yumbora.test"},
            {"booking_phone", "07700900123"},
            {"booking_instruction", "By the window"},
            {"type", "iOS"}};
  }

  // Cuts the comma-joined "booking" text into its times and keeps blanks, so a stray one shows in
  // a comparison. A missing or empty text gives an empty list, not a list with one empty string.
  // "10:00 AM,10:30 AM" is cut at 8, then read from 9 to the end.
  std::vector<std::string> slotList(const Reply& reply) {
    std::vector<std::string> list;
    std::string joined = reply.json.value("booking", std::string());
    // start may equal the size: a trailing comma then gives a last empty entry instead of going
    // unnoticed.
    for (std::size_t start = 0; start <= joined.size() && !joined.empty();) {
      auto comma = joined.find(',', start);
      list.push_back(joined.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    return list;
  }
};

// The last time of a session is an hour before it closes: 02:30 PM gives 01:30 PM and 11:00 PM
// gives 10:00 PM, so the day has 8 + 11 = 19 times. The whole list is compared, which fixes the
// order and the gap between the sessions too.
TEST_F(TableBookingTest, TheTimesOfADayAreTheOpeningHoursLessAnHourInHalfHours) {
  auto saturday = slots(kBookable, "16-Jan-2027");
  ASSERT_EQ(saturday.status, 200) << saturday.message();
  // Saturday: 10:00 AM to 02:30 PM and 05:00 PM to 11:00 PM.
  EXPECT_EQ(slotList(saturday), (std::vector<std::string>{"10:00 AM", "10:30 AM", "11:00 AM", "11:30 AM", "12:00 PM",
                                                          "12:30 PM", "01:00 PM", "01:30 PM", "05:00 PM", "05:30 PM",
                                                          "06:00 PM", "06:30 PM", "07:00 PM", "07:30 PM", "08:00 PM",
                                                          "08:30 PM", "09:00 PM", "09:30 PM", "10:00 PM"}));
  EXPECT_EQ(saturday.json["id"], 2);

  now = kFridayMorning + 4 * 3600 + 10 * 60;  // 12:10: today's times start at 12:40
  auto today = slotList(slots(kBookable, "15-Jan-2027"));
  // Must stop the test here, since front() on an empty vector is undefined.
  ASSERT_FALSE(today.empty());
  // 12:30 PM falls before 12:40 and is dropped, so the next half hour leads the list.
  EXPECT_EQ(today.front(), "01:00 PM");
}

// A day that has passed is a valid question with no times, so it answers 200 and an empty text;
// the other rows are refused. A date that does not exist, 31 February, gets the same answer as a
// wrongly written one.
TEST_F(TableBookingTest, TimesAreRefusedOrEmptyAsTheRequestDeserves) {
  struct Case {
    const char* name;
    std::string restaurant;
    std::string date;
    int status;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"takes no bookings", kNoBookings, "16-Jan-2027", 422,
            "Restaurant is not accpeting reservation at the moment."},
           {"unknown restaurant", "9999", "16-Jan-2027", 404, "Restaurant not found."},
           {"not a restaurant id", "two", "16-Jan-2027", 404, "Restaurant not found."},
           {"machine date", kBookable, "2027-01-16", 422, "The date is written dd-MMM-yyyy."},
           {"local month name", kBookable, "16-janv.-2027", 422, "The date is written dd-MMM-yyyy."},
           {"no such day", kBookable, "31-Feb-2027", 422, "The date is written dd-MMM-yyyy."},
           {"past day", kBookable, "14-Jan-2027", 200, ""},
       }) {
    auto reply = slots(c.restaurant, c.date);
    EXPECT_EQ(reply.status, c.status) << c.name;
    if (c.status == 200)
      EXPECT_EQ(reply.json["booking"], "") << c.name;
    else
      EXPECT_EQ(reply.message(), c.message) << c.name;
  }
}

// 16-Apr-2027 is 91 days after the clock's Friday, 03:00 PM lies between the 02:30 PM close and
// the 05:00 PM opening, and 07:15 PM is inside the evening session but off the half hour. The
// clock stands at 08:00 AM, so that time today is no longer on offer.
TEST_F(TableBookingTest, ABookingIsTakenOnlyForATimeOnOffer) {
  ASSERT_EQ(signIn().status, 200);
  auto upcoming = [this] {
    return get(api("bookings/"), {{"upcoming_status", "1"}, {"per_page", "100"}}).json["total"];
  };
  const auto before = upcoming();
  struct Case {
    const char* name;
    std::map<std::string, std::string> change;
    int status;
  };
  for (const Case& c : std::vector<Case>{
           {"past day", {{"booking_date", "14-Jan-2027"}}, 422},
           {"past the booking window", {{"booking_date", "16-Apr-2027"}}, 422},
           {"the year 9999", {{"booking_date", "16-Jan-9999"}}, 422},
           {"passed today", {{"booking_date", "15-Jan-2027"}, {"booking_time", "08:00 AM"}}, 422},
           {"between the sessions", {{"booking_time", "03:00 PM"}}, 422},
           {"off the half hour", {{"booking_time", "07:15 PM"}}, 422},
           {"a 24-hour time", {{"booking_time", "19:30"}}, 422},
           {"takes no bookings", {{"restaurant_id", kNoBookings}}, 422},
           {"unknown restaurant", {{"restaurant_id", "9999"}}, 404},
           {"no guests", {{"guest_count", "0"}}, 422},
           {"too many guests", {{"guest_count", "51"}}, 422},
           {"blank name", {{"customer_name", "  "}}, 422},
           {"no phone", {{"booking_phone", ""}}, 422},
       }) {
    auto params = booking();
    for (const auto& [key, value] : c.change) {
      // Params may hold a key twice, so emplace alone would leave the valid value in the form
      // beside the bad one.
      params.erase(key);
      params.emplace(key, value);
    }
    auto reply = postForm(api("bookings/"), params);
    EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.message();
    EXPECT_FALSE(reply.message().empty()) << c.name;
  }
  EXPECT_EQ(upcoming(), before) << "no refused booking was kept";
}

// The answer is not an echo of the form: 16-Jan-2027 comes back as 2027-01-16, the blank before
// the time is gone and the guest count is a number. The second half checks who may see and cancel
// the booking.
TEST_F(TableBookingTest, AnAcceptedBookingIsPendingUpcomingAndStampedAsTheAppReadsIt) {
  ASSERT_EQ(signIn().status, 200);
  auto params = booking("16-Jan-2027", " 07:30 PM");  // a slot as split from the list may keep a blank
  params.erase("customer_id");
  params.emplace("customer_id", "999");  // the caller is the session's, whatever the form says
  auto reply = postForm(api("bookings/"), params);
  ASSERT_EQ(reply.status, 200) << reply.message();
  const auto& made = reply.json;
  EXPECT_EQ(made["customer_id"], 1);
  EXPECT_EQ(made["status"], "Pending");
  EXPECT_EQ(made["booking_date"], "2027-01-16");
  EXPECT_EQ(made["booking_time"], "07:30 PM");
  EXPECT_EQ(made["guest_count"], 2);
  EXPECT_EQ(made["booking_instruction"], "By the window");
  EXPECT_EQ(made["restaurant_name"], "Saffron Lane");
  EXPECT_EQ(made["restaurant"]["restaurant_name"], "Saffron Lane");
  // This is the test clock in UTC with six decimals, so the stamp must come from now and not from
  // the machine's time.
  EXPECT_EQ(made["created"], "2027-01-15T08:00:00.000000Z");
  EXPECT_FALSE(made["booking_id"].get<std::string>().empty());

  auto upcoming = get(api("bookings/"), {{"upcoming_status", "1"}, {"per_page", "100"}}).json;
  bool listed = false;
  for (const auto& row : upcoming["data"]) listed = listed || row["id"] == made["id"];
  EXPECT_TRUE(listed);
  const auto path = api("bookings/" + std::to_string(made["id"].get<std::int64_t>()));

  // Another diner cannot see or cancel it; its own diner can.
  token.clear();
  // Both tokens go before another diner signs in, so that the sign-in does not carry the earlier
  // session.
  refreshToken.clear();
  ASSERT_EQ(signIn("unverified@yumbora.test", "demo-diner-2").status, 200);
  // 404 and not 403: to another diner the booking does not exist, and the answer does not give
  // away that the id is in use.
  EXPECT_EQ(get(path).status, 404);
  EXPECT_EQ(postForm(path, httplib::Params{{"status", "Cancel"}, {"cancel_reason", "Not mine"}}).status, 404);
  token.clear();
  refreshToken.clear();
  ASSERT_EQ(signIn().status, 200);
  auto cancelled = postForm(path, httplib::Params{{"status", "Cancel"}, {"cancel_reason", "Plans changed"}});
  ASSERT_EQ(cancelled.status, 200) << cancelled.message();
  // Read back with a new request, which shows that the reason was stored and not just repeated in
  // the answer.
  EXPECT_EQ(get(path).json["cancel_reason"], "Plans changed");
}

// The type goes by its exact word: "phone", "mail" and "both" hold back an unverified diner, while
// "email" lets the booking through. The default form is booked again in each pass, so the test
// also relies on a diner being able to book the same slot repeatedly.
TEST_F(TableBookingTest, TheServiceAsksForVerificationAsTheAppDoes) {
  struct Case {
    const char* type;
    bool unverifiedDinerBooks;
  };
  for (const Case& c : std::vector<Case>{{"phone", false}, {"mail", false}, {"both", false}, {"email", true}}) {
    auto set = postForm("/test-mode/booking-verification",
                        httplib::Params{{"booking_verify", "1"}, {"booking_verify_type", c.type}});
    ASSERT_EQ(set.status, 200);
    token.clear();
    refreshToken.clear();
    ASSERT_EQ(signIn("unverified@yumbora.test", "demo-diner-2").status, 200);
    auto refused = postForm(api("bookings/"), booking());
    EXPECT_EQ(refused.status, c.unverifiedDinerBooks ? 200 : 403) << c.type << ": " << refused.message();
    token.clear();
    refreshToken.clear();
    ASSERT_EQ(signIn().status, 200);
    EXPECT_EQ(postForm(api("bookings/"), booking()).status, 200) << "the verified diner books: " << c.type;
  }
  ASSERT_EQ(postForm("/test-mode/booking-verification", httplib::Params{{"booking_verify", "0"}}).status, 200);
  token.clear();
  refreshToken.clear();
  ASSERT_EQ(signIn("unverified@yumbora.test", "demo-diner-2").status, 200);
  EXPECT_EQ(postForm(api("bookings/"), booking()).status, 200) << "no verification asked for";
  EXPECT_EQ(get(api("site-settings/")).json["booking_verify"], 0);
}

// Looking up a table code needs no sign-in but sending a request does, which is why the 401 check
// has to come before signIn.
TEST_F(TableBookingTest, ADineInRequestNamesAKnownTableCode) {
  auto table = get(api("dine-in/tables/forno-rosso"));
  ASSERT_EQ(table.status, 200) << table.message();
  EXPECT_EQ(table.json["restaurant_name"], "Forno Rosso");
  EXPECT_EQ(table.json["restaurant_id"], 6);
  EXPECT_EQ(get(api("dine-in/tables/saffron-lane")).status, 404) << "no dine-in there";
  EXPECT_EQ(get(api("dine-in/tables/nowhere")).status, 404);

  httplib::Params request{{"restaurant_code", "forno-rosso"}, {"table_number", "5"}, {"guest_count", "3"}};
  EXPECT_EQ(postForm(api("dine-in/requests/"), request).status, 401) << "a signed-in diner asks";
  ASSERT_EQ(signIn().status, 200);
  auto sent = postForm(api("dine-in/requests/"), request);
  ASSERT_EQ(sent.status, 200) << sent.message();
  EXPECT_EQ(sent.json["restaurant_name"], "Forno Rosso");
  EXPECT_EQ(sent.json["table_number"], "5");
  EXPECT_EQ(sent.json["guest_count"], 3);
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"restaurant_code", "nowhere"}, {"table_number", "x"}, {"table_number", "0"}, {"guest_count", "0"}}) {
    auto bad = request;
    bad.erase(key);
    bad.emplace(key, value);
    // Just the refusal is fixed here, not its status, so a bad code and a bad number may be
    // answered differently.
    EXPECT_NE(postForm(api("dine-in/requests/"), bad).status, 200) << key << "=" << value;
  }
}

// The test-mode route plays the restaurant, and the diner's own GET then shows the new status. An
// unknown booking is 404; a missing status is 400 even though the booking exists.
TEST_F(TableBookingTest, TheRestaurantsAnswerChangesTheBooking) {
  ASSERT_EQ(signIn().status, 200);
  auto made = postForm(api("bookings/"), booking());
  ASSERT_EQ(made.status, 200);
  const auto id = std::to_string(made.json["id"].get<std::int64_t>());
  auto answered = postForm("/test-mode/booking-status", httplib::Params{{"booking_id", id}, {"status", "Approved"}});
  ASSERT_EQ(answered.status, 200) << answered.message();
  EXPECT_EQ(get(api("bookings/" + id)).json["status"], "Approved");
  EXPECT_EQ(
      postForm("/test-mode/booking-status", httplib::Params{{"booking_id", "99999"}, {"status", "Approved"}}).status,
      404);
  EXPECT_EQ(postForm("/test-mode/booking-status", httplib::Params{{"booking_id", id}}).status, 400);
}

}  // namespace table_booking_tests
}  // namespace standin::testing
