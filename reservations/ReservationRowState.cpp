/*
 * Decides the texts, colours and button of a booking row from the status word and the list the row
 * is in, without touching any view. The word is lowercased first, so "Approved" and "approved"
 * give the same state.
 */
#include "reservations/ReservationRowState.h"

#include "platform/foundation/Text.h"

namespace yumbora {

namespace {

std::string rowStatusWord(const ReservationModel& booking) {
  return platform::foundation::text::lowercased(booking.status);
}

bool isClosedWord(const std::string& word) { return word == "cancel" || word == "rejected"; }

}  // namespace

std::string reservationStatusMessage(const ReservationModel& booking) {
  const auto word = rowStatusWord(booking);
  if (word == "pending") return "Please wait for the restaurant to confirm your booking.";
  if (word == "approved") return "Your booking at " + booking.restaurant.restaurantName + " is accepted.";
  return "Your reservation has been cancelled";
}

ReservationRowState reservationRowState(const ReservationModel& booking, bool isCompletedReservation) {
  using Tone = ReservationRowState::Tone;
  const auto word = rowStatusWord(booking);
  ReservationRowState state;
  // Words other than these two leave the line empty, and the green tone then colours nothing.
  state.resultLine = word == "cancel" ? "Cancelled" : word == "approved" ? "Completed" : "";
  state.resultTone = word == "cancel" ? Tone::mainColor : Tone::green;
  // "approved" takes this branch in the active list too, with the accepted message in green and
  // Book Again. "pending" takes it only in the completed list; in the active list it goes below
  // and gets Cancel.
  if (isCompletedReservation || word == "approved") {
    state.layout = ReservationRowState::Layout::rebook;
    state.statusLine = isCompletedReservation ? state.resultLine : reservationStatusMessage(booking);
    state.statusTone = word == "cancel" ? Tone::mainColor : word == "approved" ? Tone::green : Tone::black;
    if (!booking.cancelReason.empty()) state.reasonLine = "Reason: " + booking.cancelReason;
    state.action = ReservationRowState::Action::bookAgain;
    return state;
  }
  state.layout = ReservationRowState::Layout::cancel;
  state.statusLine = reservationStatusMessage(booking);
  state.statusTone = Tone::textColor;
  state.action = isClosedWord(word) ? ReservationRowState::Action::none : ReservationRowState::Action::cancel;
  return state;
}

}  // namespace yumbora
