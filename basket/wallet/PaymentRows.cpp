#include "basket/wallet/PaymentRows.h"

#include "basket/wallet/WalletStyle.h"
#include "network/StoredValues.h"
#include "platform/ui/UI.h"

namespace yumbora {

using namespace platform::ui;
using wallet_style::named;
using wallet_style::text;

bool CreditCarRowView::isHighlighted() const {
  if (isSelection) return true;
  auto stored = StoredValues::selectedCard();
  return stored && *stored == cardDetails.get();
}

AnyView CreditCarRowView::body() const {
  const bool highlighted = isHighlighted();
  const CardModel& card = cardDetails.get();
  std::vector<AnyView> items;
  if (highlighted) items.push_back(Image("ic_checkbox").resizable().frame(18, 18));
  items.push_back(Image(card.cardBrand == "Visa" ? "visa-card-icon" : "mastercard-icon").resizable().frame(60, 50));
  items.push_back(text("•••• " + card.cardNumber, colors::black, "Gilroy-Medium", 18));
  if (highlighted) {
    items.push_back(Spacer());
    items.push_back(text("Set as Default", named("MainColor"), "Gilroy-Regular", 12));
  }
  const Color outline = named(highlighted ? "MainColor" : "DarkTextColor");
  AnyView label = HStack({.alignment = Center, .spacing = 10}, std::move(items))
                      .frame({.maxWidth = kInfinity, .alignment = alignment::leading})
                      .frame({.height = 60})
                      .padding(Edge::Vertical, 5)
                      .padding(Edge::Horizontal, 16)
                      .overlay(AnyView(RoundedRectangle(16).stroke(outline, 1)).allowsHitTesting(false));
  return Button(label, onTapped)
      .accessibilityIdentifier("cardRow." + std::to_string(card.id) + (highlighted ? ".highlighted" : ""));
}

bool PaymentRowView::isTicked() const {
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
