/*
 * Shows that a reservation was sent, with a picture, a message naming the restaurant and the party
 * size, and a Home button. body hands both values to message, which returns the sentence as styled
 * runs. The button's action and its disabled state share isEnable, which works opposite to its
 * name: once it is true, the button is disabled and its action does nothing.
 */
#include "reservations/ConfirmedReservationView.h"

#include <algorithm>

#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

AttributedText ConfirmedReservationView::message(const std::string& name, std::int64_t people) {
  const std::string count = std::to_string(people);
  const std::string text = "Your reservation at " + name + ", for " + count +
                           " People has been sent.\nPlease wait for the restaurant to confirm your booking.";
  // One mark per byte of the text. A piece is marked as a whole, so the cuts between runs don't
  // split a multi-byte character of the name.
  std::vector<bool> marked(text.size(), false);
  for (const auto& piece : {name, count}) {
    if (piece.empty()) continue;
    if (auto at = text.find(piece); at != std::string::npos)
      std::fill(marked.begin() + at, marked.begin() + at + piece.size(), true);
  }
  AttributedText styled;
  // Each pass takes the longest stretch with the same mark; end moves at least one past start, so
  // the loop finishes. "Nori" and 4 give five runs: "Your reservation at ", "Nori", ", for ", "4"
  // and the rest.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = start;
    while (end < text.size() && marked[end] == marked[start]) ++end;
    styled.runs.push_back(TextRun{.text = text.substr(start, end - start),
                                  .font = marked[start] ? theme::semiBold(18) : theme::regular(18),
                                  .color = theme::subdarkTextColor()});
    start = end;
  }
  return styled;
}

AnyView ConfirmedReservationView::body() const {
  auto enable = isEnable.binding();
  auto goHome = [coordinator = coordinator, enable] {
    // A second tap that arrives before the button is redrawn as disabled stops here, so removeLast
    // isn't run twice.
    if (enable.get()) return;
    // Without a coordinator the tap only disables the button.
    if (coordinator.isPresent()) coordinator.get().removeLast();
    enable.set(true);
  };
  // The two spacers centre the picture and message in the room above the button. The button's fill
  // is applied before its padding, so the shape is inset by 20 at the sides, and the radius of 25
  // is half the height of 50, which makes the ends fully round.
  return VStack({Spacer(), Image("ic_orderTracking").resizable().frame(300, 300),
                 VStack({.alignment = Center, .spacing = 8},
                        {AnyView(TextX{.text = "Reservation Sent",
                                       .textColor = colors::black,
                                       .alignment = TextAlignment::Center,
                                       .font = theme::semiBold(24)}),
                         AnyView(Text(message(resetaurantName.get(), personSelection.get())))
                             .multilineTextAlignment(TextAlignment::Center)
                             .padding(Horizontal, 40)
                             .accessibilityIdentifier("reservationSent.message")}),
                 Spacer(),
                 VStack({.alignment = Center, .spacing = 24},
                        {AnyView(ButtonX{.text = "Home",
                                         .textColor = colors::white,
                                         .font = theme::bold(16),
                                         .height = 50,
                                         .action = goHome})
                             .disabled(isEnable.get())
                             .frame({.maxWidth = kInfinity})
                             .frame(std::nullopt, 50)
                             .background(RoundedRectangle(25, CornerStyle::Continuous).fill(theme::mainColor()))
                             .padding(Horizontal, 20)
                             .padding(Bottom, kStandardPadding)
                             .accessibilityIdentifier("reservationSent.home")})})
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .background(AnyView(colors::white).ignoresSafeArea())
      .accessibilityIdentifier("ConfirmedReservationView");
}

}  // namespace yumbora
