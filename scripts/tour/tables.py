# Tables: the scanner with a table's QR code shown to the camera, the dine-in sheets, each step of the booking
# form, "Reservation Sent", the diner's reservations (both lists, with none and when they cannot load) and the
# cancellation sheet.
import datetime


def tables_qr_picture(text, name):
    path = os.path.join(OUT, name)
    os.makedirs(OUT, exist_ok=True)
    subprocess.run(["qrencode", "-s", "6", "-m", "4", "-o", path, text], check=True)
    return path


def tables_scanner(app):
    if not app.wait(identifier="tabbar", timeout=40):
        return
    app.send(command="open-page", page="qrview")
    if not app.wait(identifier="QRScannerBottomSheet"):
        return
    app.shot("tables-scanner")
    app.send(command="camera", picture=tables_qr_picture("forno-rosso,7", "tables-code.png"))
    if not app.wait(identifier="RestaurantTableSelectionView"):
        return
    app.shot("tables-table-selection")
    app.tap(identifier="dinein.floor.1st Floor")
    app.shot("tables-table-selection-other-floor")
    app.tap(identifier="dinein.floor.Ground Floor")
    # The other floor's tab let go of the scanned table: it is chosen again.
    app.tap(identifier="dinein.table.7")
    app.tap(identifier="dinein.selectTable")
    if not app.wait(identifier="PersonSelectionView"):
        return
    app.tap(identifier="dinein.persons.plus")
    app.shot("tables-persons")
    app.tap(identifier="dinein.confirm")
    if app.wait(identifier="ConfirmedReservationView"):
        app.shot("tables-dinein-sent")


def tables_typed_code(app):
    if not app.wait(identifier="tabbar", timeout=40):
        return
    app.send(command="open-page", page="qrview")
    if not app.wait(identifier="QRScannerBottomSheet"):
        return
    type_into(app, "dinein.code", "forno-rosso,5")
    app.shot("tables-dinein-code")
    app.tap(identifier="dinein.submit")
    if app.wait(identifier="TableReservationView"):
        app.shot("tables-restaurant-sheet")


def tables_booking_form(app):
    if not menu_open(app, 9002):
        return
    app.tap(identifier="menu.reservation")
    if not app.wait(identifier="booking.step0"):
        return
    app.wait(text="Demo Diner")
    app.shot("tables-form-details")
    app.tap(identifier="booking.continue")
    if not app.wait(identifier="booking.step1"):
        return
    app.shot("tables-form-date-and-time", audit=False)
    # Tomorrow offers the whole day's slots at whatever hour the tour runs; today's may all be gone.
    app.tap(identifier="booking.date")
    if app.wait(text="Set Date"):
        app.shot("tables-form-date-sheet", audit=False)
        app.tap(text=str((datetime.date.today() + datetime.timedelta(days=1)).day))
        app.tap(text="Set Date")
    app.wait(identifier="booking.step1")
    chosen = None
    for slot in ("08:00 PM", "07:30 PM", "09:00 PM", "06:00 PM", "01:00 PM"):
        if app.send(command="find", identifier="booking.slot." + slot).get("found"):
            chosen = slot
            break
    if chosen is None:
        return
    menu_reveal(app, "booking.slot." + chosen, "booking.step1")
    app.tap(identifier="booking.slot." + chosen)
    app.shot("tables-form-slot-chosen", audit=False)
    app.tap(identifier="booking.continue")
    if not app.wait(identifier="booking.step2"):
        return
    app.tap(identifier="booking.guests.plus")
    app.shot("tables-form-guests")
    app.tap(identifier="booking.continue")
    if not app.wait(identifier="booking.step3"):
        return
    app.shot("tables-form-review")
    app.tap(identifier="booking.continue")
    if app.wait(identifier="ConfirmedReservationView"):
        app.shot("tables-reservation-sent")


def tables_my_reservations(app):
    if not app.wait(identifier="tabbar", timeout=40):
        return
    app.send(command="open-page", page="reservationrestaurantview")
    if not app.wait(identifier="reservation.row.701"):
        return
    app.shot("tables-reservations-active")
    app.send(command="scroll", identifier="reservation.row.701", dy=400)
    app.settle()
    app.tap(identifier="row.cancel.701")
    if app.wait(identifier="CancelletionReaderSheetView"):
        app.shot("tables-cancel-sheet")
        app.tap(identifier="cancel.close")
        app.wait(identifier="CancelletionReaderSheetView", gone=True)
    app.tap(text="Completed")
    app.wait(identifier="reservation.row.705")
    app.shot("tables-reservations-completed")
    app.tap(identifier="row.details.705")
    app.wait(text="Hide")
    app.shot("tables-reservations-completed-details")


def tables_reservations_empty(app):
    """A diner without bookings: each tab's sentence."""
    app.service_post("/test-mode/script", {"endpoint": "bookings/", "status": 200,
                                           "body": {"id": 0, "data": [], "total": 0}})
    if not open_account_row(app, "reservations"):
        return
    shoot_both_tabs(app, "tables-reservations-empty", "reservations.empty")


def tables_reservations_failed(app):
    """The reservations when the service cannot answer for them."""
    failing(app, "bookings/", "The bookings are resting.")
    if not open_account_row(app, "reservations"):
        return
    if app.wait(identifier="ReservationRestaurantView"):
        app.settle()
        app.shot("tables-reservations-failed")


TOUR.append(("tables scanner", SIGNED_IN, tables_scanner))
TOUR.append(("tables typed code", SIGNED_IN, tables_typed_code))
TOUR.append(("tables booking form", NEAR_YB1, tables_booking_form))
TOUR.append(("tables my reservations", SIGNED_IN, tables_my_reservations))
TOUR.append(("tables reservations empty", SIGNED_IN, tables_reservations_empty))
TOUR.append(("tables reservations failed", SIGNED_IN, tables_reservations_failed))
