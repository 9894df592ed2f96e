/*
 * Ties the reservation routes and pages to the views that draw them, so a caller can open one
 * through the directory by its route or page alone.
 */
#include "reservations/ReservationScreens.h"

#include "app/Routes.h"
#include "reservations/ConfirmedReservationView.h"
#include "reservations/ReservationRestaurantView.h"
#include "reservations/ScanerViews.h"
#include "reservations/TableReservationSubView.h"

namespace yumbora {

using platform::ui::AnyView;

void addReservationScreens(ScreenDirectory& directory) {
  directory.add<route::ReservationSheet>([](const route::ReservationSheet& sheet) {
    return AnyView(TableReservationSubView(0, sheet.restaurant.id, sheet.restaurant.restaurantName, OTPType::both));
  });
  directory.addPage(PageCase::qrview, [](const Page&) { return AnyView(ScanerViews()); });
  directory.addPage(PageCase::reservationrestaurantview,
                    [](const Page&) { return AnyView(ReservationRestaurantView()); });
  // Opened by its page alone, the confirmation has no booking to show, so it gets an empty name
  // and zero guests; the booking form passes its own values.
  directory.addPage(PageCase::reservationconfirmed,
                    [](const Page&) { return AnyView(ConfirmedReservationView("", 0)); });
}

}  // namespace yumbora
