// A diner's tables from start to end through the real program: a table booked from a restaurant's menu through
// every step of the form, followed in the diner's reservations until the restaurant accepts it by push, a
// waiting booking cancelled with a reason, and a table's QR code shown to the camera leading to a dine-in
// request. Each step is checked on screen and in what the stand-in keeps.
#include <gtest/gtest.h>

#include "tests/program/AccountSteps.h"
#include "tests/program/ProgramSteps.h"
#include "tests/program/TableSteps.h"
#include "tests/support/QRCodePictures.h"

namespace yumbora {
namespace tables_flow_program_test {

using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;
namespace table_steps = testing::table_steps;

// The seed's booking of the demo diner that still waits for the restaurant.
constexpr std::int64_t kWaitingBooking = 701;

TEST(TablesFlowProgram, ABookingIsMadeAcceptedAnotherCancelledAndATableCodeLeadsToADineInRequest) {
  testing::ProgramFolder folder("yumbora-tables-flow-");
  ASSERT_NO_FATAL_FAILURE(signInOnFirstRun(folder.path));
  // The booking form fills the diner's details from the record the sign-in screen keeps.
  testing::storeDinerRecord(folder.path);
  const auto picture = folder.path / "table-code.png";
  ASSERT_TRUE(testing::qr_code_pictures::writeQrPng("forno-rosso,7", picture, 6, 390));
  const auto bookingsBefore = storedRecords(folder.path, "booking", 1);

  auto app = startApp(folder.path, "flow.log");
  auto serviceUrl = serviceUrlOf(*app);
  ASSERT_TRUE(serviceUrl);

  // Booking from the menu of Harbour Chippy, step by step, for three.
  std::string slot;
  ASSERT_NO_FATAL_FAILURE(table_steps::fillInABookingAtHarbourChippy(*app, 3, slot));
  ASSERT_TRUE(tap(*app, "booking.continue"));
  ASSERT_TRUE(waitFor(*app, "text", "Reservation Sent"));
  auto made = storedSince(folder.path, "booking", 1, bookingsBefore);
  ASSERT_EQ(made.size(), 1u) << "one new booking at the stand-in";
  const auto [bookingId, booking] = *made.begin();
  EXPECT_EQ(booking["booking_time"], slot);
  EXPECT_EQ(booking["guest_count"], 3);
  EXPECT_EQ(booking["status"], "Pending");
  EXPECT_EQ(booking["restaurant_id"], "9002");

  // My reservations shows it waiting; the restaurant accepts it by push while the list is open.
  ASSERT_TRUE(tap(*app, "reservationSent.home"));
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::openAccountRow(*app, "reservations"));
  ASSERT_TRUE(waitFor(*app, "identifier", "reservation.row." + std::to_string(bookingId)));
  ASSERT_TRUE(waitFor(*app, "text", "Please wait for the restaurant to confirm your booking."));
  ASSERT_EQ(postToStandIn(*serviceUrl, "/test-mode/booking-status",
                          {{"booking_id", std::to_string(bookingId)}, {"status", "Approved"}}),
            200);
  ASSERT_TRUE(waitFor(*app, "text", "Your booking at Harbour Chippy is accepted."));
  EXPECT_TRUE(waitForNotification(*app)) << "the acceptance came as a push";
  EXPECT_EQ(storedRecords(folder.path, "booking", 1).at(bookingId)["status"], "Approved");

  // The booking still waiting is cancelled with a reason typed into the sheet's first line.
  ASSERT_NO_FATAL_FAILURE(table_steps::cancelWithAReason(*app, kWaitingBooking, "Our plans changed"));

  // Dine-in: the table's code read by the camera opens the sheets for that table, and the request is sent.
  const auto requestsBefore = storedRecords(folder.path, "dinein_request", 1);
  ASSERT_NO_FATAL_FAILURE(table_steps::dineInFromATableCode(*app, picture));
  ASSERT_TRUE(testing::quitAndExit(*app));

  const auto bookings = storedRecords(folder.path, "booking", 1);
  EXPECT_EQ(bookings.at(bookingId)["status"], "Approved") << "the accepted booking stays accepted";
  ASSERT_TRUE(bookings.contains(kWaitingBooking));
  EXPECT_EQ(bookings.at(kWaitingBooking)["status"], "Cancel");
  EXPECT_EQ(bookings.at(kWaitingBooking)["cancel_reason"], "Our plans changed");
  auto requests = storedSince(folder.path, "dinein_request", 1, requestsBefore);
  ASSERT_EQ(requests.size(), 1u) << "one dine-in request at the stand-in";
  EXPECT_EQ(requests.begin()->second["restaurant_name"], "Forno Rosso");
  EXPECT_EQ(requests.begin()->second["table_number"], "7");
}

}  // namespace tables_flow_program_test
}  // namespace yumbora
