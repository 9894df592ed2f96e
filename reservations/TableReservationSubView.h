#pragma once

#include <cstdint>
#include <string>

#include "models/OTPType.h"
#include "platform/ui/UI.h"
#include "reservations/BookingSteps.h"
#include "reservations/TableReservationViewModel.h"

namespace yumbora {

// The stepped form in which a diner asks one restaurant for a table: personal details, the date and one of the
// restaurant's times, guests and instructions, a review, a verification where the settings ask for one, and
// the booking. The steps change only through its buttons.
struct TableReservationSubView : platform::ui::View<TableReservationSubView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::Environment<platform::ui::PresentationMode> datePresentation{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::State<BookingSteps> steps;
  platform::ui::State<bool> datePickerSheetPresent{false};
  platform::ui::State<std::int64_t> restaurantId;
  platform::ui::State<std::string> restauranName;
  platform::ui::StateObject<TableReservationViewModel> tableReservationVM;
  platform::ui::State<bool> isNavigationPaymentSheetView{false};
  platform::ui::State<bool> showVerifyEmailSheet{false};
  platform::ui::State<OTPType> otpType;

  TableReservationSubView(int selectedTab, std::int64_t restaurantId, std::string restauranName, OTPType otpType)
      : steps(BookingSteps{.selectedTab = selectedTab, .progressValue = 33.0 + 33.0 * selectedTab}),
        restaurantId(restaurantId),
        restauranName(std::move(restauranName)),
        otpType(otpType) {}

  platform::ui::AnyView body() const;

private:
  platform::ui::AnyView titleBar() const;
  platform::ui::AnyView personalDetails() const;
  platform::ui::AnyView dateAndTime() const;
  platform::ui::AnyView guests() const;
  platform::ui::AnyView review() const;
  platform::ui::AnyView bottomBar() const;
  void continueTapped() const;
};

}  // namespace yumbora
