/*
 * Draws a payment method as a button whose tick is worked out anew on each redraw. The body asks
 * isTicked once and uses the answer for both the icon and the accessibility identifier, so the two
 * agree.
 */
#include "basket/wallet/PaymentRows.h"

#include "basket/wallet/WalletStyle.h"
#include "network/StoredValues.h"
#include "platform/ui/UI.h"

namespace yumbora {

using namespace platform::ui;
using wallet_style::named;
using wallet_style::text;

bool PaymentRowView::isTicked() const {
  // The caller's selection wins without a look at the store. Otherwise a stored mode must equal
  // the row's key, and with nothing stored the row stays unticked.
  if (isSelection) return true;
  auto stored = StoredValues::selectedPaymentMode();
  return stored && *stored == storedModeKey.value_or(title.get());
}

AnyView PaymentRowView::body() const {
  const bool ticked = isTicked();
  std::vector<AnyView> items{
      AnyView(imageIcon.get().empty()
                  ? AnyView(EmptyView())
                  : AnyView(Image(imageIcon.get()).resizable().aspectRatio(std::nullopt, ContentModeOption::Fit)))
          .frame(28, 28),
      text(title.get(), colors::black, "Gilroy-Medium", 16)};
  if (ticked) {
    // The spacer is added together with the tick and pushes it to the trailing edge; an unticked
    // row relies on the leading alignment of the frame below.
    items.push_back(Spacer());
    items.push_back(Image("ic_rightIcon")
                        .resizable()
                        .renderingMode(RenderingMode::Template)
                        .foregroundColor(colors::green)
                        .frame(15, 10));
  }
  AnyView label = HStack({.alignment = Center, .spacing = 10}, std::move(items))
                      .frame({.maxWidth = kInfinity, .alignment = alignment::leading})
                      .padding(10)
                      .background(AnyView(colors::white))
                      .clipShape(RoundedRectangle(10))
                      .shadow(colors::gray.opacity(0.3), 3)
                      .padding(1);
  return Button(label, ontapped).accessibilityIdentifier("paymentRow." + title.get() + (ticked ? ".ticked" : ""));
}

}  // namespace yumbora
