// Tables in the real program: a table booked from a restaurant's menu through every step of the form, the
// booking followed in the diner's reservations as the restaurant accepts it by push, a cancellation with a
// reason, and a table's QR code read from a picture by the camera into the dine-in sheets.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/program/AccountSteps.h"
#include "tests/program/AppProcess.h"
#include "tests/program/ProgramSteps.h"
#include "tests/program/TableSteps.h"
#include "tests/support/QRCodePictures.h"

namespace yumbora {
namespace reservations_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;
namespace table_steps = testing::table_steps;

class ReservationsProgram : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(signInOnFirstRun(folder.path, testing::demoDinerHomeAddress(), "setup.log"));
    // The profile the sign-in screen keeps too: the booking form fills the diner's details from it.
    testing::storeDinerRecord(folder.path);
  }

  std::unique_ptr<AppProcess> start(const std::string& log) { return startApp(folder.path, log); }
  // The demo diner's bookings as the stand-in keeps them, by id.
  std::map<std::int64_t, Json> storedBookings() { return storedRecords(folder.path, "booking", 1); }

  // The restaurant answers a booking; the stand-in pushes the change to the diner's device.
  static int answerBooking(const std::string& serviceUrl, std::int64_t id, const std::string& status) {
    return postToStandIn(serviceUrl, "/test-mode/booking-status",
                         {{"booking_id", std::to_string(id)}, {"status", status}});
  }

  testing::ProgramFolder folder{"yumbora-reservations-program-"};
};

TEST_F(ReservationsProgram, ATableBookedFromTheMenuIsFollowedToAcceptedAndAnotherIsCancelledWithAReason) {
  auto app = start("booking.log");
  auto serviceUrl = serviceUrlOf(*app);
  ASSERT_TRUE(serviceUrl);
  std::string slot;
  ASSERT_NO_FATAL_FAILURE(table_steps::fillInABookingAtHarbourChippy(*app, 2, slot));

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
  ASSERT_TRUE(waitGone(*app, "identifier", "ConfirmedReservationView"));
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::openAccountRow(*app, "reservations"));
  ASSERT_TRUE(waitFor(*app, "identifier", "ReservationRestaurantView"));
  ASSERT_TRUE(waitFor(*app, "identifier", row));
  ASSERT_TRUE(waitFor(*app, "text", "Please wait for the restaurant to confirm your booking."));

  // The restaurant accepts: the push comes while the list is open, and the row shows it.
  ASSERT_EQ(answerBooking(*serviceUrl, bookingId, "Approved"), 200);
  ASSERT_TRUE(waitFor(*app, "text", "Your booking at Harbour Chippy is accepted."));

  // A pending booking of the seed is cancelled with a reason.
  ASSERT_NO_FATAL_FAILURE(table_steps::cancelWithAReason(*app, 701, "Our plans changed"));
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
  ASSERT_NO_FATAL_FAILURE(table_steps::dineInFromATableCode(*app, picture));
  ASSERT_TRUE(testing::quitAndExit(*app));
}

}  // namespace reservations_program_test
}  // namespace yumbora
