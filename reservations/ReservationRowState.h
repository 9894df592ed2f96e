#pragma once

#include <optional>
#include <string>

#include "models/ReservationRecords.h"

namespace yumbora {

// What the status area of a reservation row shows and offers, from the booking's status (any letter case)
// and the list it is in.
struct ReservationRowState {
  enum class Layout { rebook, cancel };
  enum class Tone { textColor, green, mainColor, black };
  enum class Action { none, bookAgain, cancel };

  Layout layout = Layout::cancel;
  std::string statusLine;
  Tone statusTone = Tone::textColor;
  // "Reason: …" in the rebook layout when the booking carries a reason.
  std::optional<std::string> reasonLine;
  Action action = Action::none;
  // The short line of a collapsed row of the completed list.
  std::string resultLine;
  Tone resultTone = Tone::green;
  friend bool operator==(const ReservationRowState&, const ReservationRowState&) = default;
};

// The message of a booking of the active list: pending, accepted (naming the restaurant), or cancelled.
std::string reservationStatusMessage(const ReservationModel& booking);
// A booking that was cancelled or refused offers nothing more; an open one offers Cancel; an accepted one, and
// every booking of the completed list, Book Again.
ReservationRowState reservationRowState(const ReservationModel& booking, bool isCompletedReservation);

}  // namespace yumbora
