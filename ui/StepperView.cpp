/*
 * Builds the minus, count and plus row and decides what a tap does to the bound quantity. Plain
 * items are changed here in both directions, while add-on items leave the increase to the
 * `presentAddon` callback.
 */
#include "ui/StepperView.h"

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

constexpr double kButtonSide = 20;
constexpr double kButtonCornerRadius = 5;
constexpr double kPillCornerRadius = 8;
constexpr double kInset = 5;
constexpr double kSpacing = 5;

AnyView mark(const std::string& text) {
  return TextX{.text = text, .textColor = colors::white, .font = theme::semiBold(16)};
}

AnyView stepButton(const AnyView& label, std::function<void()> action) {
  return Button(label, std::move(action))
      .frame(kButtonSide, kButtonSide)
      .background(theme::mainColor())
      .clipShape(RoundedRectangle(kButtonCornerRadius, CornerStyle::Continuous));
}

}  // namespace

AnyView StepperView::body() const {
  const std::int64_t value = quantityNumber.get();
  // At 0 the quantity stays put, but for an add-on `removeAddon` is still called. When it does
  // subtract, the callback runs afterwards and so comes after the new count is set.
  auto minus = [quantity = quantityNumber, isAddon = isAddon, removeAddon = removeAddon] {
    if (quantity.get() >= 1) quantity.set(quantity.get() - 1);
    if (isAddon && removeAddon) removeAddon();
  };
  auto plus = [quantity = quantityNumber, isAddon = isAddon, presentAddon = presentAddon] {
    if (isAddon) {
      if (presentAddon) presentAddon();
      return;
    }
    // Reads the binding at the time of the tap, not the `value` taken when the row was built.
    quantity.set(quantity.get() + 1);
  };
  // At 1 the next minus brings the count to 0, so the label turns into the delete icon; at 0 it is
  // "-" again.
  const AnyView minusLabel = value == 1 ? AnyView(Image("ic_deleteAddon")) : mark("-");
  return HStack({.alignment = Center, .spacing = kSpacing},
                {stepButton(minusLabel, minus), AnyView(mark(std::to_string(value))).frame(kButtonSide, std::nullopt),
                 stepButton(mark("+"), plus)})
      .padding(kInset)
      .background(theme::mainColor())
      .clipShape(RoundedRectangle(kPillCornerRadius, CornerStyle::Continuous));
}

}  // namespace yumbora
