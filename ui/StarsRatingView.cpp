/*
 * Draws each star as a grey glyph with a coloured rectangle over it, cut to the same glyph and as
 * wide as that star's share of the rating.
 */
#include "ui/StarsRatingView.h"
#include "platform/ui/views/GeometryReader.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"

namespace yumbora {

using namespace platform::ui;

// For a rating of 3.4, indexes 0 to 2 give 1, index 3 gives 0.4 and index 4 gives 0.
double StarsRatingView::fillFraction(int index, double rating) {
  if (index + 1 <= rating) return 1;
  if (rating > index) return rating - index;
  return 0;
}

AnyView StarsRatingView::body() const {
  std::vector<AnyView> stars;
  const double value = rating.get();
  for (int i = 0; i < maxRating; ++i) {
    const double fraction = fillFraction(i, value);
    auto fill = GeometryReader([fraction, colour = startfillcolor](const GeometryProxy& proxy) {
      return Rectangle().fill(colour).frame(proxy.size.width * fraction, proxy.size.height);
    });
    auto tap = [binding = rating, editable = isEditable, i] {
      if (editable) binding.set(i + 1);
    };
    // The overlay's mask must use the same symbol and font as the star beneath, or the fill would
    // not line up with it.
    stars.push_back(Image::systemName("star.fill")
                        .font(fonts)
                        .overlay(AnyView(fill).mask(Image::systemName("star.fill").font(fonts)))
                        .onTapGesture(tap));
  }
  return HStack({.alignment = Center, .spacing = 1}, stars).foregroundColor(colors::gray);
}

}  // namespace yumbora
