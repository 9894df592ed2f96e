#include "platform/ui/core/PresentationOptions.h"

#include <algorithm>

namespace platform::ui {

namespace {
// A large sheet leaves a strip of what is under it showing.
constexpr double kLargeSheetTopGap = 10;
}  // namespace

double Detent::resolve(double windowHeight, double safeTop) const {
  double largest = std::max(0.0, windowHeight - safeTop - kLargeSheetTopGap);
  double h = largest;
  switch (kind) {
    case Kind::Height:
      h = value;
      break;
    case Kind::Fraction:
      // A part of the tallest sheet, so a nearly full sheet still leaves the top of the page in view.
      h = largest * value;
      break;
    case Kind::Medium:
      h = windowHeight / 2;
      break;
    case Kind::Large:
      break;
  }
  return std::clamp(h, 0.0, largest);
}

}  // namespace platform::ui
