#include "tests/program/TableSteps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/foundation/DateFormatter.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora::testing::table_steps {

using namespace steps;

void fillInABookingAtHarbourChippy(AppProcess& app, int guests, std::string& slot) {
  ASSERT_TRUE(revealInScroll(app, "restaurant.card.9002", "home.content"));
  ASSERT_TRUE(tap(app, "restaurant.card.9002"));
  ASSERT_TRUE(waitFor(app, "identifier", "menu.reservation"));
  ASSERT_TRUE(tap(app, "menu.reservation"));
  ASSERT_TRUE(waitFor(app, "identifier", "TableReservationSubView"));

  // Personal details from the stored diner.
  ASSERT_TRUE(waitFor(app, "text", "Demo Diner"));
  ASSERT_TRUE(tap(app, "booking.continue"));
  ASSERT_TRUE(waitFor(app, "identifier", "booking.step1"));
  ASSERT_TRUE(settle(app));
  // A real slot of the restaurant: today's when any is left, else tomorrow's. The stand-in offers only the slots
  // still ahead, so which day and which slot are on offer hang on the clock the suite runs at: this is a search over
  // the slots offered, and the slot taken is the one the stand-in must store. Before four in the afternoon the
  // whole evening is ahead, and today's evening must be offered.
  const bool todaysEvening =
      isShown(app, "identifier", "booking.section.Dinner") || isShown(app, "identifier", "booking.section.Evening");
  const int hourNow = std::stoi(platform::foundation::DateFormatter("H").string(platform::foundation::Date::now()));
  if (hourNow < 16) ASSERT_TRUE(todaysEvening) << "today's evening slots" << screenDump(app);
  if (!todaysEvening) {
    ASSERT_TRUE(tap(app, "booking.date"));
    ASSERT_TRUE(waitFor(app, "text", "Set Date"));
    auto tomorrow = platform::foundation::DateFormatter("d").string(
        platform::foundation::Date::now().addingTimeInterval(24 * 3600));
    ASSERT_TRUE(tapText(app, tomorrow));
    ASSERT_TRUE(tapText(app, "Set Date"));
    ASSERT_TRUE(waitFor(app, "identifier", "booking.section.Dinner"));
  }
  slot.clear();
  for (const char* candidate : {"10:00 PM", "09:30 PM", "09:00 PM", "08:30 PM", "08:00 PM", "07:30 PM", "07:00 PM",
                                "06:30 PM", "06:00 PM", "05:30 PM", "05:00 PM"})
    if (isShown(app, "identifier", std::string("booking.slot.") + candidate)) {
      slot = candidate;
      break;
    }
  ASSERT_FALSE(slot.empty()) << "an evening slot on offer" << screenDump(app);
  // A whole day's slots run below the screen's edge: the slot is brought into view first.
  ASSERT_TRUE(revealInScroll(app, "booking.slot." + slot, "booking.step1"));
  ASSERT_TRUE(tap(app, "booking.slot." + slot));
  ASSERT_TRUE(tap(app, "booking.continue"));
  ASSERT_TRUE(waitFor(app, "identifier", "booking.step2"));
  for (int count = 2; count <= guests; ++count) {
    char shown[8];
    std::snprintf(shown, sizeof shown, "%02d", count);
    ASSERT_TRUE(tap(app, "booking.guests.plus"));
    ASSERT_TRUE(waitFor(app, "text", shown));
  }
  ASSERT_TRUE(tap(app, "booking.continue"));
  ASSERT_TRUE(waitFor(app, "identifier", "booking.step3"));
  ASSERT_TRUE(waitFor(app, "text", "Harbour Chippy"));
}

void cancelWithAReason(AppProcess& app, std::int64_t id, const std::string& reason) {
  const std::string booking = std::to_string(id);
  ASSERT_TRUE(waitFor(app, "identifier", "reservation.row." + booking));
  ASSERT_TRUE(revealInScroll(app, "row.cancel." + booking, "ReservationRestaurantView"));
  ASSERT_TRUE(tap(app, "row.cancel." + booking));
  ASSERT_TRUE(waitFor(app, "identifier", "CancelletionReaderSheetView"));
  // The reason box's field is its first line: the touch goes there.
  auto box = frameOf(app, "cancel.reason");
  ASSERT_TRUE(box);
  ASSERT_TRUE(
      tapAt(app, (*box)["x"].get<double>() + (*box)["width"].get<double>() / 2, (*box)["y"].get<double>() + 10));
  ASSERT_TRUE(typeText(app, reason));
  ASSERT_TRUE(tap(app, "cancel.submit"));
  ASSERT_TRUE(waitFor(app, "text", "Your reservation has been cancelled"));
}

void dineInFromATableCode(AppProcess& app, const std::filesystem::path& picture) {
  // No screen of the app opens the table scanner but the Rebook of a dine-in history's card, and no screen opens
  // the dine-in history: the scanner is reached by its page name.
  ASSERT_TRUE(openPage(app, "qrview"));
  ASSERT_TRUE(waitFor(app, "identifier", "QRScannerBottomSheet"));
  ASSERT_TRUE(answeredOk(app.command(Json{{"command", "camera"}, {"picture", picture.string()}})));
  ASSERT_TRUE(waitFor(app, "identifier", "RestaurantTableSelectionView"));
  ASSERT_TRUE(waitFor(app, "text", "Forno Rosso"));
  ASSERT_TRUE(tap(app, "dinein.selectTable"));
  ASSERT_TRUE(waitFor(app, "identifier", "dinein.tableNumber"));
  ASSERT_TRUE(waitFor(app, "text", "7"));
  ASSERT_TRUE(tap(app, "dinein.confirm"));
  ASSERT_TRUE(waitFor(app, "text", "Reservation Sent"));
  ASSERT_TRUE(waitFor(app, "text", "Forno Rosso"));
}

}  // namespace yumbora::testing::table_steps
