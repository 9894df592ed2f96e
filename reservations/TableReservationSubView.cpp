/*
 * Draws a booking in four steps (personal details, date and time, guests, review) between a shared
 * title bar and bottom bar. The entries live in the view model; the step shown lives in `steps`, a
 * value the buttons copy, change through booking_steps and write back. Continue moves on, shows a
 * refusal, opens the verification sheet or sends the booking, and a booking that was taken raises
 * the confirmation cover. The time slots are fetched when the screen appears and again when the
 * date sheet closes.
 */
#include "reservations/TableReservationSubView.h"

#include <cstdio>

#include "app/Page.h"
#include "app/ScreenDirectory.h"
#include "network/StoredValues.h"
#include "reservations/BookingSlotSections.h"
#include "reservations/ConfirmedReservationView.h"
#include "ui/AccountProgressOverlay.h"
#include "ui/Buttons.h"
#include "ui/DatePickerView.h"
#include "ui/MultilineInputs.h"
#include "ui/PublishedBinding.h"
#include "ui/TextFieldX.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

AnyView bookingHeading(const std::string& text) {
  return TextX{.text = text, .textColor = theme::textColor(), .font = theme::semiBold(16)};
}

// The identifier sits on the value and not on the pair, so looking it up finds the value's text
// without the label.
AnyView bookingValue(const std::string& label, const std::string& value, const std::string& identifier) {
  return VStack({.alignment = Leading, .spacing = 4},
                {AnyView(TextX{.text = label, .textColor = theme::darkTextColor(), .font = theme::medium(12)}),
                 AnyView(TextX{.text = value, .textColor = theme::textColor(), .font = theme::semiBold(16)})
                     .accessibilityIdentifier(identifier)});
}

AnyView editLink(std::function<void()> action, const std::string& identifier) {
  // The 30 pt frame is the link's label, so the whole frame takes the tap, not only the text.
  return AnyView(Button(AnyView(TextX{.text = "Edit", .textColor = theme::mainColor(), .font = theme::medium(14)})
                            .frame(30, std::nullopt),
                        std::move(action)))
      .accessibilityIdentifier(identifier);
}

// Pads to two digits: 5 reads "05", 12 reads "12". The buffer is large enough for any 64-bit
// number, which takes at most 20 characters with its sign, plus the terminator.
std::string guestCountText(std::int64_t count) {
  char text[24];
  std::snprintf(text, sizeof text, count <= 9 ? "%02lld" : "%lld", static_cast<long long>(count));
  return text;
}

// The chip keeps no state. `chosen` only picks its colours, and a tap changes the model through
// `tapped`, after which the next drawing passes the new `chosen`.
AnyView slotChip(const std::string& slot, bool chosen, std::function<void()> tapped) {
  return AnyView(Button(AnyView(TextX{.text = slot,
                                      .textColor = chosen ? theme::mainColor() : colors::black,
                                      .alignment = TextAlignment::Center,
                                      .font = theme::medium(14)})
                            .frame(100, 45)
                            .background(chosen ? theme::darkRed() : colors::white)
                            .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
                            .overlay(RoundedRectangle(25, CornerStyle::Continuous)
                                         .stroke(chosen ? theme::mainColor() : theme::darkTextColor(), 1)),
                        std::move(tapped)))
      .accessibilityIdentifier("booking.slot." + slot);
}

}  // namespace

// Lets booking_steps decide what the tap means and carries out the result. The decision rests on
// the step, the entries, the stored site settings and the stored user data; this method only turns
// each outcome into a change on the screen or a request.
void TableReservationSubView::continueTapped() const {
  auto vm = tableReservationVM.object();
  auto current = steps.get();
  const BookingEntries entries{*vm->txtname, *vm->txtEmail, *vm->txtMobile, *vm->selectTime};
  auto outcome =
      booking_steps::continueTapped(current, entries, StoredValues::siteSettings(), StoredValues::userData());
  // Written back before the outcome is looked at, so a change to the step state is kept whichever
  // case follows.
  steps.set(current);
  switch (outcome.kind) {
    case BookingContinue::Kind::moved:
      return;
    case BookingContinue::Kind::refused:
      // The text goes in before the flag, because the flag raises the alert and the alert shows
      // this text.
      vm->errorMessage = outcome.message;
      vm->showError = true;
      return;
    case BookingContinue::Kind::verify:
      // Set before the sheet is raised, because both the page inside the sheet and the sheet's
      // height depend on it.
      otpType.set(outcome.verification);
      showVerifyEmailSheet.set(true);
      return;
    case BookingContinue::Kind::send: {
      // The callback needs just this binding, so it does not hold the whole view while the request
      // runs. An empty failure text means the booking was taken; with any other text the cover
      // stays down and the diner remains on the form.
      auto cover = isNavigationPaymentSheetView.binding();
      vm->createBooking([cover](const std::string& failure) {
        if (failure.empty()) cover.set(true);
      });
      return;
    }
  }
}

AnyView TableReservationSubView::titleBar() const {
  auto state = steps.binding();
  auto dismiss = presentationMode.get();
  return HStack(
             {.alignment = Center},
             {Spacer(),
              AnyView(
                  TextX{.text = steps.get().headerTital, .textColor = theme::textColor(), .font = theme::semiBold(24)})
                  .accessibilityIdentifier("booking.title"),
              Spacer(),
              AnyView(RoundedButton{.imageName = {"ic_close"},
                                    .backgroundColor = theme::backgroundColor(),
                                    .size = 42,
                                    .buttonPressed =
                                        [state, dismiss] {
                                          // Reads the step state at the tap, not at the drawing.
                                          // closeTapped gets a copy it may change and answers
                                          // whether the screen is to close, so the copy is stored
                                          // in either case and dismiss runs only on true.
                                          auto current = state.get();
                                          const bool closes = booking_steps::closeTapped(current);
                                          state.set(current);
                                          if (closes) dismiss();
                                        }})
                  .accessibilityIdentifier("booking.close")})
      .padding(Horizontal, 16)
      .padding(Top, 16);
}

// The fields are bound to the view model and not to state of this page, so what was typed survives
// a change of step. The prefill runs each time the page appears, also on a return from a later
// step, so it has to cope with fields that already hold text.
AnyView TableReservationSubView::personalDetails() const {
  auto vm = tableReservationVM.object();
  return AnyView(VStack({.alignment = Leading, .spacing = 16},
                        {bookingHeading("Fill in your personal details."),
                         AnyView(TextFieldX(publishedBinding(vm, &TableReservationViewModel::txtname), "Name",
                                            "Full Name", true, KeyboardType::Default, INT64_MAX))
                             .accessibilityIdentifier("booking.name"),
                         AnyView(TextFieldX(publishedBinding(vm, &TableReservationViewModel::txtEmail), "Email Address",
                                            "Email Address", true, KeyboardType::Default, INT64_MAX))
                             .accessibilityIdentifier("booking.email"),
                         AnyView(TextFieldX(publishedBinding(vm, &TableReservationViewModel::txtMobile), "Phone Number",
                                            "Phone Number", true, KeyboardType::Default, INT64_MAX))
                             .accessibilityIdentifier("booking.phone")}))
      .onAppear([vm] { vm->prefillUserDetails(); })
      .accessibilityIdentifier("booking.step0");
}

// Builds the slot grid anew from the model at each drawing: slotSections groups the day's times
// under titles, and each group becomes a titled grid of three columns. With no times there are no
// groups, and only the headings and the date button remain.
AnyView TableReservationSubView::dateAndTime() const {
  auto vm = tableReservationVM.object();
  auto datePicker = datePickerSheetPresent.binding();
  std::vector<AnyView> sections;
  for (const auto& section : slotSections(*vm->arrTime)) {
    std::vector<AnyView> chips;
    for (const auto& slot : section.slots) {
      // The tap handler outlives the loop and the sections it walks, so it takes the title and the
      // slot as copies.
      const std::string title = section.title;
      // A chip counts as chosen when its text equals the model's time. Once the date sheet has
      // cleared that time, no chip with a text is highlighted.
      chips.push_back(AnyView(slotChip(slot, *vm->selectTime == slot, [vm, title, slot] {
                        // Title and time are set together because the review joins them into one
                        // value: the title "Dinner" gives "Dinner | " followed by the slot.
                        vm->selectedTimeCategory = title;
                        vm->selectTime = slot;
                      })).id(slot));
    }
    AnyView block =
        VStack({.alignment = Leading, .spacing = 12},
               {AnyView(TextX{.text = section.title, .textColor = colors::black, .font = theme::medium(14)}),
                LazyVGrid({GridItem::flexible(), GridItem::flexible(), GridItem::flexible()}, {.spacing = 12}, chips)});
    // The extra space hangs on the title's text, so renaming this section where the sections are
    // made would drop it without an error.
    if (section.title == "Dinner") block = block.padding(Bottom, 20);
    sections.push_back(block.accessibilityIdentifier("booking.section." + section.title));
  }
  return VStack({.alignment = Leading, .spacing = 16},
                {HStack({bookingHeading("Select Date"), Spacer(),
                         AnyView(Button(AnyView(HStack({.spacing = 6},
                                                       {AnyView(TextX{.text = TableReservationViewModel::shownDate(
                                                                          *vm->selectData),
                                                                      .textColor = theme::textColor(),
                                                                      .font = theme::medium(14)}),
                                                        Image("ic_down_arrow").resizable().frame(12, 12)}))
                                            .padding(Horizontal, 14)
                                            .padding(Vertical, 8)
                                            .overlay(Capsule().stroke(colors::secondary, 1)),
                                        [datePicker] { datePicker.set(true); }))
                             .accessibilityIdentifier("booking.date")}),
                 Divider(), bookingHeading("Select Time"), LazyVStack({.alignment = Leading, .spacing = 16}, sections)})
      .accessibilityIdentifier("booking.step1");
}

// Shows the guest count between its two buttons, with the optional instructions below. Both values
// live in the view model, which the review reads as well.
AnyView TableReservationSubView::guests() const {
  auto vm = tableReservationVM.object();
  const auto count = *vm->txtNpOfPeople;
  return VStack({.alignment = Leading, .spacing = 16},
                {bookingHeading("No. of Guests"),
                 HStack({.spacing = 16},
                        {AnyView(RoundedButton{.imageName = {"ic_decress"},
                                               .backgroundColor = theme::backgroundColor(),
                                               .size = 42,
                                               .buttonPressed =
                                                   [vm] {
                                                     // Keeps the count from going below 1 by this button:
                                                     // from 2 a tap gives 1, and at 1 the test fails. The
                                                     // handler reads the model at the tap and not the
                                                     // `count` drawn above, so quick taps add up even
                                                     // before a redraw.
                                                     if (*vm->txtNpOfPeople >= 2)
                                                       vm->txtNpOfPeople = *vm->txtNpOfPeople - 1;
                                                   }})
                             .accessibilityIdentifier("booking.guests.minus"),
                         AnyView(TextX{.text = guestCountText(count),
                                       .textColor = theme::mainColor(),
                                       .font = theme::bold(20)})
                             .accessibilityIdentifier("booking.guests"),
                         AnyView(RoundedButton{.imageName = {"ic_increes"},
                                               .backgroundColor = theme::backgroundColor(),
                                               .size = 42,
                                               .buttonPressed = [vm] { vm->txtNpOfPeople = *vm->txtNpOfPeople + 1; }})
                             .accessibilityIdentifier("booking.guests.plus")}),
                 Divider(), bookingHeading("Special Instructions (Optional)"),
                 AnyView(TextArea(publishedBinding(vm, &TableReservationViewModel::txtTextView),
                                  std::string("Any special requests or notes for the restaurant..."), false))
                     .accessibilityIdentifier("booking.instructions")})
      .accessibilityIdentifier("booking.step2");
}

// Shows the entries read-only, straight from the view model. Nothing is edited here: an Edit link
// leads back to the step that owns the value, and the changed value is there when the review is
// drawn again.
AnyView TableReservationSubView::review() const {
  auto vm = tableReservationVM.object();
  auto state = steps.binding();
  // Makes the action for one Edit link. The outer call fixes which part is to be edited; the inner
  // function runs at the tap and so works on the step state of that moment. The guest count and
  // the instructions share a target because they share a step.
  auto link = [state](BookingEdit which) {
    return [state, which] {
      auto current = state.get();
      booking_steps::edit(current, which);
      state.set(current);
    };
  };
  auto divider = [] { return AnyView(Divider()).padding(Bottom, 16); };
  const std::string instructions = vm->txtTextView->empty() ? "No!" : *vm->txtTextView;
  return AnyView(
             VStack(
                 {.alignment = Leading, .spacing = 24},
                 {HStack({.alignment = Top, .spacing = 24},
                         {bookingValue("Date", TableReservationViewModel::shownDate(*vm->selectData), "review.date"),
                          bookingValue("Time", *vm->selectedTimeCategory + " | " + *vm->selectTime, "review.time"),
                          Spacer(), editLink(link(BookingEdit::dateAndTime), "review.edit.time")}),
                  VStack({.alignment = Leading},
                         {divider(), bookingValue("Restaurant", restauranName.get(), "review.restaurant")}),
                  HStack({bookingValue("No. of Guests", std::to_string(*vm->txtNpOfPeople), "review.guests"), Spacer(),
                          editLink(link(BookingEdit::guestsAndInstructions), "review.edit.guests")}),
                  VStack({.alignment = Leading},
                         {divider(),
                          HStack({bookingValue("Special Instructions", instructions, "review.instructions"), Spacer(),
                                  editLink(link(BookingEdit::guestsAndInstructions), "review.edit.instructions")})}),
                  VStack({.alignment = Leading},
                         {divider(),
                          HStack({.alignment = Top},
                                 {VStack({.alignment = Leading, .spacing = 16},
                                         {bookingValue("Name", *vm->txtname, "review.name"),
                                          bookingValue("Email Address", *vm->txtEmail, "review.email"),
                                          bookingValue("Phone Number", *vm->txtMobile, "review.phone")}),
                                  Spacer(), editLink(link(BookingEdit::personalDetails), "review.edit.details")})})})
                 .padding(Bottom, 40))
      .onAppear([state] {
        // Reported when the page appears and not from Continue, so the step logic hears of the
        // review however it was reached, also after an edit.
        auto current = state.get();
        booking_steps::reviewShown(current);
        state.set(current);
      })
      .accessibilityIdentifier("booking.step3");
}

AnyView TableReservationSubView::bottomBar() const {
  auto vm = tableReservationVM.object();
  auto state = steps.binding();
  // Serves this drawing only. The button handlers fetch the state again when tapped, since it may
  // have changed by then.
  const auto& current = steps.get();
  std::vector<AnyView> rows;
  // The value is measured against a total of 100, so a progressValue of 50 fills half of the bar.
  if (booking_steps::showsProgress(current))
    rows.push_back(AnyView(ProgressView(current.progressValue, 100)).tint(theme::mainColor()));
  std::vector<AnyView> buttons;
  // Before the review a leading spacer pushes the buttons to the right edge. On the review, tab 3,
  // it is left out, so the row keeps its natural width and the full-width frame centres it.
  if (current.selectedTab != 3) buttons.push_back(Spacer());
  if (booking_steps::showsBack(current))
    buttons.push_back(
        AnyView(Button(AnyView(TextX{.text = "Back", .textColor = theme::textColor(), .font = theme::semiBold(16)}),
                       [state] {
                         auto moved = state.get();
                         booking_steps::back(moved);
                         state.set(moved);
                       }))
            .padding(Horizontal, 16)
            .accessibilityIdentifier("booking.back"));
  // The button's handler outlives this call, so it holds the view by value and not through `this`.
  auto self = *this;
  // Disabled while the model reports work in progress, which keeps a second tap from sending the
  // booking again in the meantime.
  buttons.push_back(AnyView(Button(AnyView(TextX{.text = booking_steps::continueTitle(current),
                                                 .textColor = colors::white,
                                                 .alignment = TextAlignment::Center,
                                                 .font = theme::semiBold(16)})
                                       .frame(100, 45)
                                       .background(theme::mainColor())
                                       .clipShape(RoundedRectangle(25, CornerStyle::Continuous)),
                                   [self] { self.continueTapped(); }))
                        .disabled(*vm->inProgress)
                        .accessibilityIdentifier("booking.continue"));
  rows.push_back(HStack({.alignment = Center}, buttons).frame({.maxWidth = kInfinity}));
  return VStack({.spacing = 10}, rows).padding(10).background(colors::white);
}

// Stacks the current step's page, the progress overlay and the bottom bar, and attaches what can
// open above them: the alert, the date sheet, the verification sheet and the confirmation cover.
// They hang here and not on a page, so a change of step does not remove them.
AnyView TableReservationSubView::body() const {
  auto vm = tableReservationVM.object();
  const std::int64_t restaurant = restaurantId.get();
  AnyView page;
  switch (steps.get().selectedTab) {
    case 0:
      page = personalDetails();
      break;
    case 1:
      page = dateAndTime();
      break;
    case 2:
      page = guests();
      break;
    // Tab 3 is the review; any other value outside 0 to 2 would show it as well.
    default:
      page = review();
      break;
  }
  // The identity changes with the step, so a page is built afresh and not treated as an update of
  // the one before. The 140 points of bottom padding let the last entries scroll clear of the bar,
  // which lies over the page.
  std::vector<AnyView> layers{
      VStack({titleBar(), ScrollView(AnyView(page.padding(Horizontal, 16).padding(Bottom, 140))
                                         .id("booking.page." + std::to_string(steps.get().selectedTab)))})};
  // Later layers lie in front. The overlay covers the page but comes before the bottom bar, so the
  // bar stays on top of it and has to disable Continue by itself.
  if (*vm->inProgress) layers.push_back(AccountProgressOverlay());
  layers.push_back(VStack({Spacer(), bottomBar()}));
  auto datePicker = datePickerSheetPresent.binding();
  auto presentation = datePresentation;
  // One value picks both the page in the verification sheet and its height: large for `both`, 500
  // points for the rest.
  const auto verification = otpType.get();
  return ZStack(std::move(layers))
      .background(AnyView(colors::white).ignoresSafeArea())
      .ignoresSafeArea(SafeAreaRegions::Keyboard, Bottom)
      .alert("Yumobra", publishedBinding(vm, &TableReservationViewModel::showError),
             {{"Ok", ButtonRole::Destructive, {}}}, *vm->errorMessage)
      .sheet(
          datePicker,
          [vm, datePicker, presentation] {
            return AnyView(DatePickerView(presentation, *vm->selectData, datePicker, PickerType::date,
                                          publishedBinding(vm, &TableReservationViewModel::selectData)));
          },
          SheetOptions{.detents = {Detent::height(500)},
                       .cornerRadius = 24,
                       .onDismiss =
                           [vm, restaurant] {
                             // Runs whenever the date sheet closes, even if the day is the same.
                             // The chosen time came from the slots listed before and may be
                             // missing from the new ones, so title and time are cleared before the
                             // fetch and the diner has to choose again.
                             vm->selectedTimeCategory = std::string();
                             vm->selectTime = std::string();
                             vm->fetchTimeSlots(restaurant);
                           }})
      .sheet(
          showVerifyEmailSheet.binding(),
          [verification] {
            // Asks the directory for the page, so the form depends on the route and not on the
            // view behind it.
            return ScreenDirectory::shared().make(Page::verifyEmailAddressAndMobileView(verification));
          },
          SheetOptions{.detents = {verification == OTPType::both ? Detent::large() : Detent::height(500)},
                       .interactiveDismissDisabled = true,
                       .cornerRadius = 24})
      .fullScreenCover(
          isNavigationPaymentSheetView.binding(),
          [name = restauranName.get(), vm] { return AnyView(ConfirmedReservationView(name, *vm->txtNpOfPeople)); })
      .onAppear([vm, restaurant] { vm->fetchTimeSlots(restaurant); })
      .accessibilityIdentifier("TableReservationSubView");
}

}  // namespace yumbora
