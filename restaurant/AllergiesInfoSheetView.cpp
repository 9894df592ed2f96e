/*
 * Draws the allergy notice with a button that hands the restaurant's number to the system as a tel
 * address. The number is reduced to its dialable characters while the body is built, and the
 * button's action works on that copy. If no call can be started, the action stores a message in
 * callProblem, and the row under the button appears once that text is not empty.
 */
#include "restaurant/AllergiesInfoSheetView.h"

#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

// Drops spaces, brackets, dashes and words without checking the length or where a plus stands:
// "Tel. 020 12-34" becomes "0201234", and "none" becomes an empty string, which the call action
// tests for.
std::string dialableNumber(const std::string& phone) {
  std::string number;
  for (char c : phone)
    if ((c >= '0' && c <= '9') || c == '+') number += c;
  return number;
}

AnyView AllergiesInfoSheetView::body() const {
  auto close = [dismiss = present.get()] { dismiss(); };
  auto problem = callProblem.binding();
  // The action runs after body() has returned, so it captures the opener, the finished number and
  // a binding by value instead of referring to locals.
  auto call = [open = openURL.get(), number = dialableNumber(storeNumber), problem] {
    if (number.empty() || !open.handler) {
      problem.set("A call to this restaurant cannot be started here.");
      return;
    }
    open("tel://" + number);
  };
  return VStack(
             {.spacing = 34},
             {HStack(
                  {.alignment = Top},
                  {AnyView(TextX{.text = "Do you have any allergies or dietary requirements?",
                                 .textColor = theme::textColor(),
                                 .alignment = TextAlignment::Center,
                                 .font = theme::semiBold(20)})
                       .fixedSize(false, true)
                       .padding(Leading, 35),
                   Spacer(),
                   AnyView(
                       Button(
                           AnyView(Image("ic_close")).frame(34, 34).frame(42, 42).background(theme::backgroundColor()),
                           close))
                       .clipShape(RoundedRectangle(20, CornerStyle::Continuous))
                       .offset(0, -5)
                       .accessibilityIdentifier("allergies.close")})
                  .padding(Vertical, 10),
              AnyView(TextX{.text =
                                "If you have a food allergy or intolerance (or someone you're ordering for has), phone "
                                "the restaurant. Do not order if you cannot get the allergy information you need.",
                            .textColor = theme::textColor(),
                            .alignment = TextAlignment::Center,
                            .font = theme::medium(16)})
                  .fixedSize(false, true),
              AnyView(
                  Button(AnyView(TextX{.text = "Call Store", .textColor = colors::white, .font = theme::semiBold(20)})
                             .frame(140, 50)
                             .background(theme::mainColor())
                             .clipShape(RoundedRectangle(25, CornerStyle::Continuous)),
                         call))
                  .accessibilityIdentifier("allergies.call"),
              If(!callProblem.get().empty(), AnyView(TextX{.text = callProblem.get(),
                                                           .textColor = colors::red,
                                                           .alignment = TextAlignment::Center,
                                                           .font = theme::medium(14)})
                                                 .accessibilityIdentifier("allergies.problem")),
              Spacer()})
      .padding(10)
      .background(colors::white)
      .accessibilityIdentifier("AllergiesInfoSheetView");
}

}  // namespace yumbora
