#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/ProfileViewModels.h"
#include "models/ReservationRecords.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The card that presented a cancellation sheet: told once the service took the cancellation, on the main
// thread, just before the sheet closes.
class CancelletionReaderSheetViewDelegate {
public:
  virtual ~CancelletionReaderSheetViewDelegate() = default;
  virtual void didCancelReservation() = 0;
};

// The sheet in which the diner gives a reason and cancels one booking; its `delegate` is told once the service
// took the cancellation.
struct CancelletionReaderSheetView : platform::ui::View<CancelletionReaderSheetView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  std::shared_ptr<CancelletionReaderSheetViewDelegate> delegate;
  platform::ui::State<ReservationModel> selectedReservation;
  platform::ui::StateObject<ProfileViewModels> profilVM;
  platform::ui::State<std::string> txtTextView{""};

  CancelletionReaderSheetView(std::shared_ptr<CancelletionReaderSheetViewDelegate> delegate,
                              ReservationModel reservation)
      : delegate(std::move(delegate)), selectedReservation(std::move(reservation)) {}
  platform::ui::AnyView body() const;
};

// One booking in the diner's list: the restaurant's picture with the heart, the reservation id, the details
// and the status area with Cancel or Book Again. A booking cancelled here is read again, so its row shows the
// cancellation.
struct ActiveReservationRowView : platform::ui::View<ActiveReservationRowView> {
  platform::ui::StateObject<ProfileViewModels> profileVM;
  platform::ui::State<ReservationModel> model;
  // The booking as the list has it now: a newer state of it (the restaurant's answer) replaces the row's.
  ReservationModel listed;
  std::vector<std::int64_t> arrFavRestaurant;
  platform::ui::State<bool> cancellReservation{false};
  platform::ui::State<bool> isCompletedReservation;
  platform::ui::State<bool> isDetailsShow;
  platform::ui::State<bool> isMoreInfo{false};
  std::function<void()> linkBtnAction;

  ActiveReservationRowView(ReservationModel model, std::vector<std::int64_t> arrFavRestaurant,
                           bool isCompletedReservation, bool isDetailsShow, std::function<void()> linkBtnAction)
      : model(model),
        listed(std::move(model)),
        arrFavRestaurant(std::move(arrFavRestaurant)),
        isCompletedReservation(isCompletedReservation),
        isDetailsShow(isDetailsShow),
        linkBtnAction(std::move(linkBtnAction)) {}

  // "Requested:" as the row writes the booking's request time ("" when it does not read).
  static std::string requestedText(const std::string& created);
  // "Date:" as the row writes the booking's day ("" when it does not read).
  static std::string bookingDayText(const std::string& bookingDate);
  platform::ui::AnyView body() const;

private:
  platform::ui::AnyView details() const;
  platform::ui::AnyView statusArea() const;
};

}  // namespace yumbora
