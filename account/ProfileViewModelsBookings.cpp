// Table bookings: pages of the upcoming and previous tabs, one booking, cancelling and the rebook check.
#include "account/ProfileViewModelsRequests.h"
#include "network/AppConstants.h"
#include "network/StoredKeys.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

using platform::foundation::Json;

// Loads one page of the chosen tab. Without loadMore it starts again at page 1 and replaces the
// list; with it, the next page is added to the end.
void ProfileViewModels::fetchBookings(bool loadMore) {
  // A call made while a page is loading is dropped, not kept for later. fetchOrders raises the
  // same flag, so an orders page under way stops this call too.
  if (*isAPICalling) return;
  isAPICalling = true;
  // The answer is filed under the tab and page that asked for it, whichever tab shows when it arrives.
  const bool previous = *isPreviousOrder;
  Json parameters{{"per_page", std::to_string(kPageSize)}};
  if (!loadMore) {
    pageOf(previous) = 1;
    inProgress = true;
  }
  // Read after the reset above, so a fresh load asks for page 1. The handler keeps this value,
  // because the counter belongs to the tab and not to the request.
  const std::int64_t page = *pageOf(previous);
  parameters["customer_id"] = storedCustomerId();
  parameters[previous ? "previous_status" : "upcoming_status"] = 1;
  parameters["page"] = page;
  send<ReservationCreateModel>(
      AppConstants::apiBase() + "bookings/", HTTPMethod::GET, std::move(parameters), {},
      [loadMore, previous, page](ProfileViewModels& self, Reply<ReservationCreateModel> reply) {
        self.inProgress = false;
        auto& list = previous ? self.arrPreviousReservation : self.arrUpcomingReservation;
        if (!loadMore) list = {};
        // A failed page is silent: the list keeps what it holds. A failed first page leaves the list empty, and the
        // screen says why rather than that there are no bookings.
        self.reservationsLoadFailure = reply.record || loadMore ? std::string() : failureText(reply.message);
        if (reply.record) {
          if (!reply.record->data.empty()) {
            // The counter moves on only after a page with rows. If page 3 brings bookings, the
            // next request asks for page 4; if it is empty or fails, the counter stays at 3.
            self.pageOf(previous) = page + 1;
            auto bookings = *list;
            bookings.insert(bookings.end(), reply.record->data.begin(), reply.record->data.end());
            list = std::move(bookings);
          }
          self.totalOf(previous) = reply.record->total;
        }
        // Lowered last, so a following request starts from the finished list and the new page
        // number.
        self.isAPICalling = false;
      });
}

// Decides whether the diner may rebook: the restaurant is read afresh, and its answer either
// raises rebookingNow or shows a message.
void ProfileViewModels::fetchReservationRestaurant(const ReservationModel& reservation) {
  inProgress = true;
  Json parameters = Json::object();
  // The customer id is sent only for a logged-in diner; otherwise the restaurant is asked for
  // without one.
  if (platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin))
    parameters["customer_id"] = storedCustomerId();
  send<RestaurantDetailModel>(AppConstants::apiBase() + "restaurants/", HTTPMethod::GET, std::move(parameters),
                              {reservation.restaurantId},
                              [](ProfileViewModels& self, Reply<RestaurantDetailModel> reply) {
                                self.inProgress = false;
                                if (!reply.record) {
                                  self.showFailure(reply.message);
                                  return;
                                }
                                // Case does not matter, so "Yes" and "YES" pass. Any other text,
                                // an empty one included, counts as not taking bookings.
                                if (platform::foundation::text::lowercased(reply.record->bookTable) == "yes") {
                                  self.rebookingNow = true;
                                  return;
                                }
                                self.errorMessage = std::string(kNotTakingBookingsMessage);
                                self.showError = true;
                              });
}

// Asks for the booking named by bookingId, which has to be set before the call. On failure
// arrReservation keeps its earlier value.
void ProfileViewModels::fetchBookingDetail() {
  inProgress = true;
  send<ReservationModel>(AppConstants::apiBase() + "bookings/" + std::to_string(*bookingId), HTTPMethod::GET,
                         Json::object(), {}, [](ProfileViewModels& self, Reply<ReservationModel> reply) {
                           self.inProgress = false;
                           if (reply.record)
                             self.arrReservation = std::move(reply.record);
                           else
                             self.showFailure(reply.message);
                         });
}

// The completion may be empty. Otherwise it gets false when the answer holds no record, before the
// failure is shown, and true once the upcoming list has been updated.
void ProfileViewModels::cancelBooking(const std::string& cancelReason, const ReservationModel& reservation,
                                      std::function<void(bool)> completion) {
  Json parameters{{"status", "Cancel"}, {"cancel_reason", cancelReason}};
  inProgress = true;
  // Copied out so that the handler does not depend on the caller's reservation, which may be an
  // element of the list it edits.
  const std::int64_t reservationId = reservation.id;
  send<ReservationModel>(
      AppConstants::apiBase() + "bookings/", HTTPMethod::POST, std::move(parameters), {std::to_string(reservationId)},
      [reservationId, completion = std::move(completion)](ProfileViewModels& self, Reply<ReservationModel> reply) {
        self.inProgress = false;
        if (!reply.record) {
          if (completion) completion(false);
          self.showFailure(reply.message);
          return;
        }
        auto upcoming = *self.arrUpcomingReservation;
        auto found = std::find_if(upcoming.begin(), upcoming.end(),
                                  [reservationId](const ReservationModel& held) { return held.id == reservationId; });
        // A booking missing from the upcoming list, for instance after a reload, is no failure:
        // the list stays as it is and the completion still gets true.
        if (found != upcoming.end()) {
          upcoming.erase(found);
          self.arrUpcomingReservation = std::move(upcoming);
        }
        if (completion) completion(true);
      });
}

}  // namespace yumbora
