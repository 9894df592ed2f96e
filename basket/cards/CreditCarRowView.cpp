/*
 * Draws a saved card as a button and works out for itself whether it is marked. It compares its
 * card with the stored one each time the body is built, so the caller need not pass the default
 * card in.
 */
#include "basket/cards/CreditCarRowView.h"

#include "basket/cards/CardFormRules.h"
#include "network/StoredValues.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

AnyView CreditCarRowView::body() const {
  const auto stored = StoredValues::selectedCard();
  // `stored` is tested before it is read, as there may be no stored card. A row with `isSelection`
  // set is marked whatever is stored.
  const bool marked = isSelection || (stored && *stored == cardDetails);
  std::vector<AnyView> items{Image(cardDetails.cardBrand == "Visa" ? "visa-card-icon" : "mastercard-icon")
                                 .resizable()
                                 .aspectRatio(std::nullopt, ContentModeOption::Fit)
                                 .frame(60, 50),
                             AnyView(TextX{.text = "\u2022\u2022\u2022\u2022 " + cardNumberTail(cardDetails.cardNumber),
                                           .textColor = colors::black,
                                           .font = theme::medium(18)}),
                             Spacer()};
  if (marked)
    items.push_back(VStack(
        {.alignment = Trailing, .spacing = 4},
        {Image("ic_checkbox").resizable().frame(18, 18),
         AnyView(TextX{.text = "Set as Default", .textColor = theme::mainColor(), .font = theme::regular(12)})}));
  // The border colour follows the same flag as the tick column, so the two cannot disagree. The
  // overlay comes after the padding and the frame, so the border encloses the full-width row.
  return Button(AnyView(
                    HStack({.alignment = Center, .spacing = 12}, std::move(items))
                        .padding(Edge::Horizontal, 12)
                        .frame(FrameOptions{.maxWidth = kInfinity})
                        .overlay(RoundedRectangle(16).stroke(marked ? theme::mainColor() : theme::darkTextColor(), 1))),
                onTapped)
      .accessibilityIdentifier("creditCard." + std::to_string(cardDetails.id));
}

}  // namespace yumbora
