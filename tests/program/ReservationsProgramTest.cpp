// Tables in the real program: a table booked from a restaurant's menu through every step of the form, the
// booking followed in the diner's reservations as the restaurant accepts it by push, a cancellation with a
// reason, and a table's QR code read from a picture by the camera into the dine-in sheets.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <map>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/UserDefaults.h"
#include "service/Database.h"
#include "tests/program/AppProcess.h"
#include "tests/program/DemoDiner.h"
#include "tests/support/QRCodePictures.h"

namespace yumbora {
namespace reservations_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;

class ReservationsProgram : public ::testing::Test {
protected:
  void SetUp() override {
    auto app = start("setup.log");
    auto serviceUrl = app->awaitErrorLine("yumbora: embedded service on ");
    auto token = app->awaitErrorLine("FCM registration token: ");
    ASSERT_TRUE(serviceUrl && token);
    testing::signInAsTheDemoDiner(folder.path, *serviceUrl, *token, testing::demoDinerHomeAddress());
    // The profile the sign-in screen keeps too: the booking form fills the diner's details from it.
    platform::foundation::UserDefaults(folder.path / "defaults.sqlite")
        .set("userData", Json{{"id", 1},
                              {"username", "diner@yumbora.test"},
                              {"first_name", "Demo"},
                              {"last_name", "Diner"},
                              {"phone_number", "07700900123"},
                              {"phone_verify", 1},
                              {"email_verify", 1}});
    ASSERT_TRUE(testing::quitAndExit(*app));
  }

  std::unique_ptr<AppProcess> start(const std::string& log) {
    return testing::startHeadlessApp(YUMBORA_APP_PROGRAM, folder.path, log);
  }
  static bool ok(const std::optional<Json>& answer) { return answer && (*answer)["ok"] == true; }
  static bool waitFor(AppProcess& app, const char* key, const std::string& value, double seconds = 30) {
    return testing::waitForElement(app, key, value, seconds);
  }
  static bool shown(AppProcess& app, const std::string& identifier) {
    auto answer = app.command(Json{{"command", "find"}, {"identifier", identifier}});
    return answer && (*answer)["found"] == true;
  }
  static bool tap(AppProcess& app, const std::string& identifier) {
    auto answer = testing::tapSettled(app, "identifier", identifier);
    return ok(answer) && (*answer)["handled"] == true;
  }
  static bool tapText(AppProcess& app, const std::string& text) {
    auto answer = testing::tapSettled(app, "text", text);
    return ok(answer) && (*answer)["handled"] == true;
  }
  // A control further down a screen's scroll view, brought into view first.
  static bool tapIn(AppProcess& app, const std::string& identifier, const std::string& inside) {
    return testing::revealInScroll(app, identifier, inside) && tap(app, identifier);
  }

  // The demo diner's bookings as the stand-in keeps them, by id.
  std::map<std::int64_t, Json> storedBookings() {
    std::map<std::int64_t, Json> bookings;
    standin::Database database(folder.path / "service" / "service.sqlite");
    auto rows = database.prepare("SELECT id, body FROM records WHERE kind = 'booking' AND parent = 1");
    while (rows.step()) bookings[rows.integer(0)] = Json::parse(rows.text(1), nullptr, false);
    return bookings;
  }

  // The restaurant answers a booking; the stand-in pushes the change to the diner's device.
  static int answerBooking(const std::string& serviceUrl, std::int64_t id, const std::string& status) {
    httplib::Client client(serviceUrl);
    client.set_read_timeout(10, 0);
    auto result = client.Post("/test-mode/booking-status",
                              httplib::Params{{"booking_id", std::to_string(id)}, {"status", status}});
    return result ? result->status : 0;
  }

  testing::ProgramFolder folder{"yumbora-reservations-program-"};
};

TEST_F(ReservationsProgram, ATableBookedFromTheMenuIsFollowedToAcceptedAndAnotherIsCancelledWithAReason) {
  auto app = start("booking.log");
  auto serviceUrl = app->awaitErrorLine("yumbora: embedded service on ");
  ASSERT_TRUE(serviceUrl);
  ASSERT_TRUE(testing::revealInScroll(*app, "restaurant.card.9002", "home.content"));
  ASSERT_TRUE(tap(*app, "restaurant.card.9002"));
  ASSERT_TRUE(waitFor(*app, "identifier", "menu.reservation"));
  ASSERT_TRUE(tap(*app, "menu.reservation"));
  ASSERT_TRUE(waitFor(*app, "identifier", "TableReservationSubView"));

  // Personal details from the stored diner.
  ASSERT_TRUE(waitFor(*app, "text", "Demo Diner"));
  ASSERT_TRUE(tap(*app, "booking.continue"));
  ASSERT_TRUE(waitFor(*app, "identifier", "booking.step1"));
  ASSERT_TRUE(testing::settle(*app));
  // A real slot of the restaurant: today's when any is left, else tomorrow's.
  if (!shown(*app, "booking.section.Dinner") && !shown(*app, "booking.section.Evening")) {
    ASSERT_TRUE(tap(*app, "booking.date"));
    ASSERT_TRUE(waitFor(*app, "text", "Set Date"));
    auto tomorrow = platform::foundation::DateFormatter("d").string(
        platform::foundation::Date::now().addingTimeInterval(24 * 3600));
    ASSERT_TRUE(tapText(*app, tomorrow));
    ASSERT_TRUE(tapText(*app, "Set Date"));
    ASSERT_TRUE(waitFor(*app, "identifier", "booking.section.Dinner"));
  }
  std::string slot;
  for (const char* candidate :
       {"09:00 PM", "08:30 PM", "08:00 PM", "07:30 PM", "07:00 PM", "06:30 PM", "06:00 PM", "05:30 PM", "05:00 PM"})
    if (shown(*app, std::string("booking.slot.") + candidate)) {
      slot = candidate;
      break;
    }
  ASSERT_FALSE(slot.empty()) << "an evening slot on offer";
  // A whole day's slots run past the sheet's foot: the chosen one is scrolled into view first.
  ASSERT_TRUE(testing::revealInScroll(*app, "booking.slot." + slot, "booking.step1"));
  ASSERT_TRUE(tap(*app, "booking.slot." + slot));
  ASSERT_TRUE(tap(*app, "booking.continue"));
  ASSERT_TRUE(waitFor(*app, "identifier", "booking.step2"));
  ASSERT_TRUE(tap(*app, "booking.guests.plus"));
  ASSERT_TRUE(waitFor(*app, "text", "02"));
  ASSERT_TRUE(tap(*app, "booking.continue"));
  ASSERT_TRUE(waitFor(*app, "identifier", "booking.step3"));
  ASSERT_TRUE(waitFor(*app, "text", "Harbour Chippy"));

  const auto before = storedBookings();
  ASSERT_TRUE(tap(*app, "booking.continue"));
  ASSERT_TRUE(waitFor(*app, "text", "Reservation Sent"));
  std::optional<Json> made;
  for (const auto& [id, booking] : storedBookings())
    if (!before.contains(id)) made = booking;
  ASSERT_TRUE(made);
  EXPECT_EQ((*made)["booking_time"], slot);
  EXPECT_EQ((*made)["guest_count"], 2);
  EXPECT_EQ((*made)["status"], "Pending");
  const auto bookingId = (*made)["id"].get<std::int64_t>();
  const auto row = "reservation.row." + std::to_string(bookingId);

  ASSERT_TRUE(tap(*app, "reservationSent.home"));
  ASSERT_TRUE(ok(app->command(Json{{"command", "open-page"}, {"page", "reservationrestaurantview"}})));
  ASSERT_TRUE(waitFor(*app, "identifier", row));
  ASSERT_TRUE(waitFor(*app, "text", "Please wait for the restaurant to confirm your booking."));

  // The restaurant accepts: the push comes while the list is open, and the row shows it.
  ASSERT_EQ(answerBooking(*serviceUrl, bookingId, "Approved"), 200);
  ASSERT_TRUE(waitFor(*app, "text", "Your booking at Harbour Chippy is accepted.", 60));

  // A pending booking of the seed is cancelled with a reason.
  ASSERT_TRUE(waitFor(*app, "identifier", "reservation.row.701"));
  ASSERT_TRUE(tapIn(*app, "row.cancel.701", "ReservationRestaurantView"));
  ASSERT_TRUE(waitFor(*app, "identifier", "CancelletionReaderSheetView"));
  // The reason box's field is its first line: the touch goes there.
  auto box = app->command(Json{{"command", "find"}, {"identifier", "cancel.reason"}});
  ASSERT_TRUE(box && (*box)["found"] == true);
  const auto& frame = (*box)["frame"];
  auto touched = app->command(Json{{"command", "tap"},
                                   {"x", frame["x"].get<double>() + frame["width"].get<double>() / 2},
                                   {"y", frame["y"].get<double>() + 10}});
  ASSERT_TRUE(ok(touched) && (*touched)["handled"] == true);
  ASSERT_TRUE(ok(app->command(Json{{"command", "type"}, {"text", "Our plans changed"}})));
  ASSERT_TRUE(tap(*app, "cancel.submit"));
  ASSERT_TRUE(waitFor(*app, "text", "Your reservation has been cancelled"));
  const auto held = storedBookings();
  ASSERT_TRUE(held.contains(701));
  EXPECT_EQ(held.at(701)["status"], "Cancel");
  EXPECT_EQ(held.at(701)["cancel_reason"], "Our plans changed");
  ASSERT_TRUE(testing::quitAndExit(*app));
}

TEST_F(ReservationsProgram, ATablesQRCodeShownToTheCameraOpensTheDineInSheetsForThatTable) {
  const auto picture = folder.path / "table-code.png";
  ASSERT_TRUE(testing::qr_code_pictures::writeQrPng("forno-rosso,7", picture, 6, 390));
  auto app = start("scanner.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  ASSERT_TRUE(ok(app->command(Json{{"command", "open-page"}, {"page", "qrview"}})));
  ASSERT_TRUE(waitFor(*app, "identifier", "QRScannerBottomSheet"));
  ASSERT_TRUE(ok(app->command(Json{{"command", "camera"}, {"picture", picture.string()}})));
  ASSERT_TRUE(waitFor(*app, "identifier", "RestaurantTableSelectionView"));
  ASSERT_TRUE(waitFor(*app, "text", "Forno Rosso"));
  ASSERT_TRUE(tap(*app, "dinein.selectTable"));
  ASSERT_TRUE(waitFor(*app, "identifier", "dinein.tableNumber"));
  ASSERT_TRUE(waitFor(*app, "text", "7"));
  ASSERT_TRUE(tap(*app, "dinein.confirm"));
  ASSERT_TRUE(waitFor(*app, "text", "Reservation Sent"));
  ASSERT_TRUE(waitFor(*app, "text", "Forno Rosso"));
  ASSERT_TRUE(testing::quitAndExit(*app));
}

}  // namespace reservations_program_test
}  // namespace yumbora
