// Dates and times a request brings are read in one strict form each, or refused: a day written loosely never
// passes for another day, and what is kept is a real date.
#include "ServiceFixture.h"

namespace standin::testing {
namespace odd_dates_tests {

// Friday 15 January 2027, 08:00 in London.
constexpr std::int64_t kFridayMorning = 1'800'000'000;

class OddDatesTest : public ServiceTest {
protected:
  void SetUp() override {
    now = kFridayMorning;
    startService();
    ASSERT_EQ(signIn().status, 200);
  }

  static std::string lasagne(int quantity) {
    return Json::array({Json{{"menu_id", 6}, {"restaurant_id", 1}, {"subaddons_name", ""}, {"quantity", quantity}}})
        .dump();
  }

  // One field of a request the app makes, written some way: the request with that field so written.
  struct Request {
    const char* method;
    std::string path;
    httplib::Params params;
    const char* field;
  };

  Reply send(const Request& request, const std::string& value) {
    auto params = request.params;
    params.erase(request.field);
    params.emplace(request.field, value);
    if (std::string(request.method) == "GET") return get(request.path, params);
    return postForm(request.path, params);
  }

  std::int64_t ordersKept() { return get(api("orders/"), {{"per_page", "1"}}).json.value("total", std::int64_t{-1}); }
  std::int64_t bookingsKept() {
    return get(api("bookings/"), {{"per_page", "1"}}).json.value("total", std::int64_t{-1});
  }
};

TEST_F(OddDatesTest, DatesAndTimesWrittenOtherwiseAreRefused) {
  const Request order{"POST",
                      api("orders/"),
                      {{"restaurant_id", "1"},
                       {"order_type", "pickup"},
                       {"carts", lasagne(2)},
                       {"payment_method", "cod"},
                       {"order_grand_total", "26.50"},
                       {"charity_amount", "0.0"},
                       {"delivery_date", "2027-01-16"},
                       {"delivery_time", "Tomorrow at 07:30 PM"}},
                      "delivery_date"};
  // One Lasagne: 15.00, which takes restaurant 1's Tuesday offer.
  const Request offerCheck{
      "POST",
      api("order/offer-check/"),
      {{"restaurant_id", "1"}, {"order_type", "pickup"}, {"carts", lasagne(1)}, {"delivery_date", "2027-01-19"}},
      "delivery_date"};
  const Request deliverySlots{
      "GET", api("restaurants/time-slot/"), {{"restaurant_id", "1"}, {"date", "15-01-2027"}}, "date"};
  const Request bookingSlots{
      "GET", api("restaurants/booking-time-slot/"), {{"restaurant_id", "2"}, {"date", "06-Feb-2027"}}, "date"};
  const Request booking{"POST",
                        api("bookings/"),
                        {{"restaurant_id", "2"},
                         {"guest_count", "2"},
                         {"booking_date", "06-Feb-2027"},
                         {"booking_time", "07:30 PM"},
                         {"customer_name", "Demo Diner"},
                         {"booking_email", "diner@yumbora.test"},
                         {"booking_phone", "07700900123"}},
                        "booking_date"};
  Request bookingTime = booking;
  bookingTime.field = "booking_time";

  struct Case {
    const Request* request;
    std::string value;
    int status;
  };
  const std::string nul("2027-01-19\0", 11);
  const std::vector<Case> cases{
      // A day of the month or a month in one digit, with something after it, read as a day to come.
      {&offerCheck, "2027-1-12 ", 422},
      {&offerCheck, "2027-01-1x", 422},
      {&offerCheck, "2027-01-19\t", 422},
      {&offerCheck, "2027-1-19 ", 422},
      {&offerCheck, "2027-01- 9", 422},
      {&offerCheck, "2027-01-+9", 422},
      {&offerCheck, " 2027-01-19", 422},
      {&offerCheck, "2027/01/19", 422},
      {&offerCheck, "20270119", 422},
      {&offerCheck, "2027-01-19T00:00", 422},
      {&offerCheck, nul, 422},
      {&offerCheck, "2027-13-01", 422},
      {&offerCheck, "2027-02-29", 422},
      {&offerCheck,
       "\xef\xbc\x92"
       "027-01-19",
       422},
      {&offerCheck, "2027-01-19", 200},
      {&offerCheck, "", 200},
      {&order, "2026-12-8 ", 422},
      {&order, "2026-12-8x", 422},
      {&order, "2026-9-29 ", 422},
      {&order, "2027-02-30", 422},
      {&order, "2027-01-16", 200},
      {&deliverySlots, " 8-01-2027", 422},
      {&deliverySlots, "+8-01-2027", 422},
      {&deliverySlots, "15-1-2027 ", 422},
      {&deliverySlots, "2027-01-15", 422},
      {&deliverySlots, "15-01-2027", 200},
      {&bookingSlots, " 6-Feb-2027", 422},
      {&bookingSlots, "+6-Feb-2027", 422},
      {&bookingSlots, "06-Feb-2027", 200},
      {&booking, " 6-Feb-2027", 422},
      {&booking, "+6-Feb-2027", 422},
      {&booking, "06-Feb-2027 ", 422},
      {&bookingTime, "+7:30 PM", 422},
      {&bookingTime, "07:30 P.M.", 422},
      {&bookingTime, " 07:30 PM", 200},  // as the app splits it from a list written with blanks
  };
  for (const auto& c : cases) {
    const auto ordersBefore = ordersKept();
    const auto bookingsBefore = bookingsKept();
    auto reply = send(*c.request, c.value);
    EXPECT_EQ(reply.status, c.status) << c.request->path << " " << c.request->field << "=\"" << c.value
                                      << "\": " << reply.body.value_or("");
    if (c.status != 200) {
      EXPECT_EQ(ordersKept(), ordersBefore) << c.value;
      EXPECT_EQ(bookingsKept(), bookingsBefore) << c.value;
    }
  }
  // What an order keeps is the day it was read as.
  auto kept = get(api("orders/"), {{"upcoming_status", "1"}, {"per_page", "1"}});
  ASSERT_EQ(kept.status, 200);
  EXPECT_EQ(kept.json["data"][0]["delivery_date"], "2027-01-16");
}

}  // namespace odd_dates_tests
}  // namespace standin::testing
