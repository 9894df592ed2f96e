/*
 * Draws a booking as a card, and the sheet that asks why it is being cancelled. `body` adds
 * `details` while the card is open, and `details` ends with `statusArea`, where
 * `reservationRowState` picks the texts and the button. All three read the same `model` state, so
 * replacing that record redraws the whole card. New records reach it by two routes, the `listed`
 * record and the profile model's `arrReservation`. A successful cancellation goes from the sheet
 * through `RereadCancelledBooking` back to the row's profile model.
 */
#include "reservations/ReservationRows.h"

#include <cmath>
#include <cstdio>

#include "app/Routes.h"
#include "app/ScreenDirectory.h"
#include "network/DateTextHelpers.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Url.h"
#include "platform/ui/remote/RemoteImage.h"
#include "platform/ui/text/TextLayout.h"
#include "reservations/ReservationRowState.h"
#include "ui/AccountProgressOverlay.h"
#include "ui/Buttons.h"
#include "ui/CustomAlertView.h"
#include "ui/DisableAnimationsTransaction.h"
#include "ui/MultilineInputs.h"
#include "ui/PublishedBinding.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// Maps the tones to theme colours here, which keeps the row state free of UI types. The return
// after the switch covers a value outside the enum.
Color rowTone(ReservationRowState::Tone tone) {
  switch (tone) {
    case ReservationRowState::Tone::textColor:
      return theme::textColor();
    case ReservationRowState::Tone::green:
      return colors::green;
    case ReservationRowState::Tone::mainColor:
      return theme::mainColor();
    case ReservationRowState::Tone::black:
      return colors::black;
  }
  return colors::black;
}

// An empty value leaves the label standing alone, and the identifier is then absent as well. This
// is what a row shows when a date text below could not be read, since those functions return an
// empty text.
AnyView rowLine(const std::string& label, const std::string& value, const std::string& identifier) {
  std::vector<AnyView> parts{
      AnyView(TextX{.text = label, .textColor = theme::darkTextColor(), .font = theme::medium(16)})};
  if (!value.empty())
    parts.push_back(AnyView(TextX{.text = value, .textColor = theme::darkTextColor(), .font = theme::medium(16)})
                        .accessibilityIdentifier(identifier));
  return HStack({.alignment = Top, .spacing = 16}, parts);
}

// The label is stretched without limit inside the fixed frame, so it fills the given width by 40.
// The bottom padding comes after the background and the clipping, which keeps that gap outside the
// coloured capsule.
AnyView capsuleButton(const std::string& title, double width, std::function<void()> action,
                      const std::string& identifier) {
  return AnyView(Button(AnyView(TextX{.text = title,
                                      .textColor = colors::white,
                                      .alignment = TextAlignment::Center,
                                      .font = theme::semiBold(16)})
                            .frame({.maxWidth = kInfinity, .maxHeight = kInfinity}),
                        std::move(action)))
      .frame(width, 40)
      .background(theme::mainColor())
      .clipShape(Capsule())
      .padding(Bottom, kStandardPadding)
      .accessibilityIdentifier(identifier);
}

std::string ratingText(double rating) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", std::round(rating));
  return text;
}

// The row's side of a cancellation: a booking the service cancelled is read back, so the row shows the
// cancellation and offers no second Cancel.
class RereadCancelledBooking final : public CancelletionReaderSheetViewDelegate {
public:
  RereadCancelledBooking(std::shared_ptr<ProfileViewModels> profileVM, std::int64_t bookingId)
      : profileVM_(std::move(profileVM)), bookingId_(bookingId) {}
  void didCancelReservation() override {
    // `fetchBookingDetail` takes no argument, so the id has to be in the model before the call.
    // The id was fixed when the delegate was made, so it is the booking of the row that opened the
    // sheet.
    profileVM_->bookingId = bookingId_;
    profileVM_->fetchBookingDetail();
  }

private:
  std::shared_ptr<ProfileViewModels> profileVM_;
  std::int64_t bookingId_;
};

}  // namespace

// Tries the patterns in order and returns the first that fits. `XXX` reads "Z" or an offset with a
// colon such as "+05:30", and the single `Z` reads one without it, such as "+0530". Both want a
// fraction of a second in the text. The result has the form "5 March 2024", or is empty when
// neither pattern fits.
std::string ActiveReservationRowView::requestedText(const std::string& created) {
  // The service writes its time stamps in UTC with a "Z"; older ones carry an offset.
  for (const char* pattern : {"yyyy-MM-dd'T'HH:mm:ss.SSSSSSXXX", "yyyy-MM-dd'T'HH:mm:ss.SSSSSSZ"})
    if (auto converted = convertDate(created, pattern, "d MMMM yyy")) return *converted;
  return "";
}

// Reads a plain day such as "2024-03-05". The output pattern is made from the parsed day itself,
// so the day has to be read before it can be formatted. A text that doesn't parse gives an empty
// result.
std::string ActiveReservationRowView::bookingDayText(const std::string& bookingDate) {
  auto reader = platform::foundation::DateFormatter::posix("yyyy-MM-dd");
  auto day = reader.date(bookingDate);
  if (!day) return "";
  return dateString(*day, ordinalDateFormat(*day));
}

// The sheet closes by the cross or after a successful cancellation. A refusal for a missing reason
// and the progress overlay both come from the profile model, so the form follows whatever that
// model publishes.
AnyView CancelletionReaderSheetView::body() const {
  auto vm = profilVM.object();
  auto reason = txtTextView.binding();
  auto booking = selectedReservation.get();
  auto dismiss = presentationMode.get();
  auto told = delegate;
  auto submit = [vm, reason, booking, dismiss, told] {
    // An empty reason stops here and no request is sent. Only a wholly empty text is caught; one
    // made of spaces goes through. The message is set before the flag, so the alert has its text
    // by the time it is asked to show.
    if (reason.get().empty()) {
      vm->errorMessage = std::string("Please enter cancellation reason.");
      vm->showError = true;
      return;
    }
    vm->cancelBooking(reason.get(), booking, [dismiss, told](bool cancelled) {
      // A cancellation that failed leaves the sheet open with the typed reason still in it, so the
      // diner can submit again.
      if (!cancelled) return;
      // The row is told before the sheet goes away, and the sheet also works with no delegate.
      if (told) told->didCancelReservation();
      dismiss();
    });
  };
  AnyView column = VStack(
      {.alignment = Center, .spacing = 24},
      {HStack({.alignment = Center},
              {AnyView(TextX{.text = "Cancellation Reason", .textColor = colors::black, .font = theme::fredoka(24)}),
               Spacer(),
               AnyView(Image("ic_close").resizable().frame(15, 15))
                   .onTapGesture([dismiss] { dismiss(); })
                   .accessibilityIdentifier("cancel.close")})
           .padding(10)
           .padding(Top, 10),
       AnyView(CustomTextView(reason, false, "Type here..."))
           .frame(std::nullopt, 120)
           .accessibilityIdentifier("cancel.reason"),
       AnyView(ButtonTextX{.text = "Submit", .textColor = colors::white, .font = theme::semiBold(16), .action = submit})
           .frame(100, 40)
           .background(theme::mainColor())
           .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
           .accessibilityIdentifier("cancel.submit"),
       Spacer()});
  std::vector<AnyView> layers{column.padding(Horizontal, 10)};
  // Added last, so the stack draws it over the form while a request runs.
  if (*vm->inProgress) layers.push_back(AccountProgressOverlay());
  return ZStack(std::move(layers))
      .alert("Yumobra", publishedBinding(vm, &ProfileViewModels::showError), {{"Ok", ButtonRole::Default, {}}},
             *vm->errorMessage)
      .accessibilityIdentifier("CancelletionReaderSheetView");
}

// Builds the bottom of an opened card in one of two layouts. The rebook layout returns early with
// its own sheet and alert; the cancel layout puts the text and an optional button on one line and
// holds the sheet that asks for the reason.
AnyView ActiveReservationRowView::statusArea() const {
  auto vm = profileVM.object();
  const auto& booking = model.get();
  const auto state = reservationRowState(booking, isCompletedReservation.get());
  auto cancelSheet = cancellReservation.binding();
  std::vector<AnyView> parts;
  if (state.layout == ReservationRowState::Layout::rebook) {
    std::vector<AnyView> lines{
        AnyView(TextX{.text = state.statusLine, .textColor = rowTone(state.statusTone), .font = theme::medium(18)})
            .accessibilityIdentifier("row.status")};
    // Present only when the booking carries a reason, so a booking without one shows no bare
    // "Reason:" line.
    if (state.reasonLine)
      lines.push_back(
          AnyView(TextX{.text = *state.reasonLine, .textColor = theme::subdarkTextColor(), .font = theme::medium(16)})
              .accessibilityIdentifier("row.reason"));
    lines.push_back(Spacer());
    // The tap only asks the model for the restaurant. The reservation sheet below opens when the
    // model's `rebookingNow` becomes true, and errors come through the alert beside it. Capturing
    // `booking` by value copies the record, although it is a reference here.
    lines.push_back(capsuleButton(
        "Book Again", 120, [vm, booking] { vm->fetchReservationRestaurant(booking); },
        "row.bookAgain." + std::to_string(booking.id)));
    // The sheet gets a copy of the restaurant under the name stored on the booking itself, and the
    // record in `model` keeps its own name.
    RestaurantDetailModel restaurant = booking.restaurant;
    restaurant.restaurantName = booking.restaurantName;
    return VStack({Divider(), AnyView(HStack({.alignment = Center},
                                             {VStack({.alignment = Leading, .spacing = 16}, lines), Spacer()}))
                                  .padding(Bottom, kStandardPadding)})
        .sheet(
            publishedBinding(vm, &ProfileViewModels::rebookingNow),
            [restaurant] { return ScreenDirectory::shared().make(route::ReservationSheet{.restaurant = restaurant}); },
            SheetOptions{.detents = {Detent::height(600)}, .cornerRadius = 24})
        .alert("Yumobra", publishedBinding(vm, &ProfileViewModels::showError), {{"Ok", ButtonRole::Default, {}}},
               *vm->errorMessage);
  }
  parts.push_back(
      AnyView(TextX{.text = state.statusLine, .textColor = rowTone(state.statusTone), .font = theme::medium(18)})
          .accessibilityIdentifier("row.status"));
  parts.push_back(Spacer());
  // A cancelled or rejected booking has the action `none`, so its message stands without a button.
  if (state.action == ReservationRowState::Action::cancel)
    parts.push_back(capsuleButton(
        "Cancel", 90, [cancelSheet] { cancelSheet.set(true); }, "row.cancel." + std::to_string(booking.id)));
  // Ties the sheet to this row's own profile model and booking id, so that a success is read back
  // into the model the row listens to.
  auto reread = std::make_shared<RereadCancelledBooking>(vm, booking.id);
  // Swiping is disabled on this sheet, so a half-typed reason can't be lost by a stray drag; it
  // closes through its own controls.
  return AnyView(HStack({.alignment = Center}, parts))
      .padding(Bottom, kStandardPadding)
      .sheet(
          cancelSheet, [reread, booking] { return AnyView(CancelletionReaderSheetView(reread, booking)); },
          SheetOptions{.detents = {Detent::height(320)}, .interactiveDismissDisabled = true});
}

// Lists the booking's facts, then the contact lines, and ends with the status area. The
// instruction is the one block that is left out altogether when empty; the other lines keep their
// label.
AnyView ActiveReservationRowView::details() const {
  const auto& booking = model.get();
  auto more = isMoreInfo.binding();
  std::vector<AnyView> lines{rowLine("Requested:", requestedText(booking.created), "row.requested"),
                             rowLine("Name:", booking.customerName, "row.name"),
                             rowLine("Date:", bookingDayText(booking.bookingDate), "row.date"),
                             rowLine("Time:", booking.bookingTime, "row.time"),
                             rowLine("Guests:", std::to_string(booking.guestCount), "row.guests")};
  if (!booking.bookingInstruction.empty()) {
    std::vector<AnyView> instruction{
        AnyView(Text(booking.bookingInstruction).font(theme::medium(16)).foregroundColor(theme::darkTextColor()))
            .lineLimit(3)};
    // The text is cut at three lines, and "more" is offered when its measured width is above 250;
    // at exactly 250 there is no button. The tap only sets `isMoreInfo`, which opens the cover
    // with the full text in `body`.
    if (textWidth(booking.bookingInstruction, theme::medium(16)) > 250)
      instruction.push_back(
          AnyView(Button(AnyView(TextX{.text = "more", .textColor = theme::mainColor(), .font = theme::medium(14)}),
                         [more] { more.set(true); }))
              .accessibilityIdentifier("row.more"));
    lines.push_back(HStack(
        {.alignment = Top, .spacing = 16},
        {AnyView(TextX{.text = "Special Instrucions:", .textColor = theme::darkTextColor(), .font = theme::medium(16)}),
         HStack({.alignment = Bottom}, instruction)}));
  }
  lines.push_back(Divider());
  lines.push_back(HStack(
      {.alignment = Center, .spacing = 8},
      {Image("ic_mail"),
       AnyView(TextX{.text = booking.bookingEmail, .textColor = theme::darkTextColor(), .font = theme::medium(16)})}));
  lines.push_back(HStack(
      {.alignment = Center, .spacing = 8},
      {Image("ic_call"),
       AnyView(TextX{.text = booking.bookingPhone, .textColor = theme::darkTextColor(), .font = theme::medium(16)})}));
  lines.push_back(statusArea());
  return VStack({.alignment = Leading, .spacing = 20}, lines);
}

// Puts the card together from the record in `model` and keeps that record current through the two
// handlers at the end. The heart comes from the list of ids passed in, so it changes when the
// parent hands over a new list, not at the tap itself.
AnyView ActiveReservationRowView::body() const {
  const auto& booking = model.get();
  auto vm = profileVM.object();
  auto shown = model.binding();
  auto detailsShown = isDetailsShow.binding();
  const bool completed = isCompletedReservation.get();
  const bool favourite =
      std::find(arrFavRestaurant.begin(), arrFavRestaurant.end(), booking.restaurant.id) != arrFavRestaurant.end();
  AnyView picture = Image("no_preview").resizable();
  // Only the first promotion's picture is used. With no promotions, or an address that doesn't
  // parse, the local placeholder stays, and it also stands in while the remote picture loads.
  if (const auto& promotions = booking.restaurant.arrPromotionList;
      !promotions.empty() && platform::foundation::Url::parse(promotions.front().imageUrl))
    picture = remote::RemoteImage(promotions.front().imageUrl)
                  .resizable()
                  .placeholder(Image("no_preview").resizable())
                  .accessibilityIdentifier("row.picture");
  auto heart = linkBtnAction;
  AnyView pictureBlock = ZStack({.alignment = platform::ui::alignment::topTrailing},
                                {AnyView(picture).frame({.maxWidth = kInfinity}).frame(std::nullopt, 170).clipped(),
                                 AnyView(colors::black.opacity(0.3)).frame(std::nullopt, 170),
                                 AnyView(RoundedButton{.imageName = {favourite ? "ic_Likeactive" : "ic_like"},
                                                       .backgroundColor = colors::gray.opacity(0.2),
                                                       .size = 30,
                                                       .buttonPressed =
                                                           [heart] {
                                                             // The callback may be unset, and calling an empty
                                                             // `std::function` throws, hence the check.
                                                             if (heart) heart();
                                                           }})
                                     .padding(5)
                                     .accessibilityIdentifier("row.heart")})
                             .frame(std::nullopt, 170);
  // A completed row gets the Details/Hide button, an active one the rating in the same place. The
  // outline drawn over the button takes no touches, so taps on it still reach the button.
  AnyView trailing =
      completed ? AnyView(Button(AnyView(TextX{.text = isDetailsShow.get() ? "Hide" : "Details",
                                               .textColor = theme::textColor(),
                                               .alignment = TextAlignment::Center,
                                               .font = theme::regular(14)})
                                     .frame(90, 35),
                                 [detailsShown] { detailsShown.set(!detailsShown.get()); }))
                      .clipShape(Capsule())
                      .overlay(RoundedRectangle(25).stroke(colors::black, 1).allowsHitTesting(false))
                      .padding(1)
                      .accessibilityIdentifier("row.details." + std::to_string(booking.id))
                : AnyView(HStack({.spacing = 4}, {Image("ic_rating1")
                                                      .renderingMode(RenderingMode::Template)
                                                      .resizable()
                                                      .frame(15, 15)
                                                      .foregroundColor(colors::white),
                                                  AnyView(TextX{.text = ratingText(booking.restaurant.averageRating),
                                                                .textColor = colors::white,
                                                                .font = theme::medium(16)})}))
                      .padding(Vertical, 8)
                      .padding(Horizontal, 10)
                      .background(theme::mainColor())
                      .clipShape(RoundedRectangle(25, CornerStyle::Continuous));
  std::vector<AnyView> content{HStack({.alignment = Center}, {AnyView(TextX{.text = booking.restaurant.restaurantName,
                                                                            .textColor = theme::textColor(),
                                                                            .font = theme::bold(20)}),
                                                              Spacer(), trailing}),
                               rowLine("Reservation ID:", booking.bookingId, "row.bookingId")};
  const auto state = reservationRowState(booking, completed);
  // A collapsed completed row shows just the short result, such as "Cancelled". Once opened, the
  // status area inside `details` shows the outcome instead, so the two never appear together.
  if (completed && !isDetailsShow.get())
    content.push_back(
        AnyView(TextX{.text = state.resultLine, .textColor = rowTone(state.resultTone), .font = theme::medium(16)})
            .padding(Bottom, 16)
            .accessibilityIdentifier("row.result"));
  if (isDetailsShow.get()) content.push_back(details());
  // A copy for the cover's closure, which is run later, when `booking` may no longer refer to the
  // same record.
  auto instruction = booking.bookingInstruction;
  return VStack({pictureBlock,
                 VStack({.alignment = Leading, .spacing = 20}, content).padding(Horizontal, 10).padding(Top, 10)})
      .background(colors::white)
      .clipShape(RoundedRectangle(10, CornerStyle::Continuous))
      .shadow(colors::gray.opacity(0.3), 3)
      .padding(2)
      .fullScreenCover(
          isMoreInfo.binding(),
          [instruction, more = isMoreInfo.binding()] {
            return AnyView(CustomAlert<>(
                more, "Okay", {},
                [] { return AnyView(TextX{.text = "", .textColor = theme::textColor(), .font = theme::regular(15)}); },
                [instruction] {
                  return AnyView(
                      TextX{.text = instruction, .textColor = theme::textColor(), .font = theme::medium(16)});
                }));
          },
          CoverOptions{.clearBackground = true})
      .transaction(disableAnimationsTransaction(isMoreInfo.binding()))
      .onChange<std::string>(listed.status + "|" + listed.cancelReason + "|" + listed.updated,
                             [shown, fresh = listed](const std::string&) { shown.set(fresh); })
      .onReceive(vm->arrReservation.publisher(),
                 [shown](const std::optional<ReservationModel>& fresh) {
                   // The publisher can deliver nothing or some other booking, so only a record
                   // with this row's id is taken.
                   if (fresh && fresh->id == shown.get().id) {
                     auto updated = *fresh;
                     // A record with restaurant id 0 carries no usable restaurant. The one already
                     // shown is kept, otherwise the title, picture, rating and heart would be
                     // lost: a fresh "cancel" record with id 0 changes the status and leaves the
                     // rest of the card as it was.
                     if (updated.restaurant.id == 0) updated.restaurant = shown.get().restaurant;
                     shown.set(updated);
                   }
                 })
      .accessibilityIdentifier("reservation.row." + std::to_string(booking.id));
}

}  // namespace yumbora
