/*
 * Draws a track with a thumb in the width it is given and turns a drag into a value. Two mappings
 * must agree: the drawing goes from the value to the thumb's position, and valueAt() from the
 * touch back to a value. Both take the thumb's travel as the width less one thumb, which keeps the
 * thumb inside the track's ends.
 */
#include "platform/ui/controls/Slider.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/ui/views/GeometryReader.h"
#include "platform/ui/views/Gesture.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"

namespace platform::ui {

namespace {
constexpr double kThumb = 28;
constexpr double kTrack = 4;

// In a width of 228 the thumb travels 200. A touch 64 from the left edge is 64 - 14 = 50 along, a
// fraction of 0.25, which on a range of 0 to 10 gives 2.5.
double valueAt(double x, const GeometryProxy& proxy, const SliderOptions& o) {
  // At least 1, because it is divided by.
  double usable = std::max(1.0, proxy.size.width - kThumb);
  double fraction = std::clamp((x - proxy.globalFrame.minX() - kThumb / 2) / usable, 0.0, 1.0);
  double v = o.minimum + fraction * (o.maximum - o.minimum);
  if (o.step && *o.step > 0) v = o.minimum + std::round((v - o.minimum) / *o.step) * *o.step;
  // Rounding can pass the end: from 0 to 10 in steps of 4, 10 rounds to 12. Sorting the bounds
  // keeps clamp valid for a reversed range.
  return std::clamp(v, std::min(o.minimum, o.maximum), std::max(o.minimum, o.maximum));
}
}  // namespace

AnyView Slider(Binding<double> value, SliderOptions options) {
  return GeometryReader([value, options](const GeometryProxy& proxy) {
           double span = options.maximum - options.minimum;
           double fraction = span == 0 ? 0 : std::clamp((value.get() - options.minimum) / span, 0.0, 1.0);
           double usable = std::max(0.0, proxy.size.width - kThumb);
           auto editing = std::make_shared<bool>(false);
           auto drag = DragGesture(0)
                           .onChange([value, options, proxy, editing](const DragValue& v) {
                             if (!*editing && options.onEditingChanged) options.onEditingChanged(true);
                             *editing = true;
                             value.set(valueAt(v.location.x, proxy, options));
                           })
                           .onEnded([value, options, proxy, editing](const DragValue& v) {
                             *editing = false;
                             value.set(valueAt(v.location.x, proxy, options));
                             // Called after the last value is set, so the callback can read the
                             // final one.
                             if (options.onEditingChanged) options.onEditingChanged(false);
                           });
           // The fill ends under the thumb's centre: half a thumb plus the thumb's offset.
           return ZStack({.alignment = alignment::leading},
                         {Capsule()
                              .fill(options.maximumTrackTint.value_or(Color::rgb(0.47, 0.47, 0.5, 0.2)))
                              .frame({}, kTrack),
                          Capsule()
                              .fill(options.minimumTrackTint.value_or(colors::accent))
                              .frame(kThumb / 2 + usable * fraction, kTrack),
                          (options.thumbImage
                               ? AnyView(Image(*options.thumbImage).resizable())
                               : AnyView(Circle().fill(colors::white).shadow(Color::rgb(0, 0, 0, 0.2), 2, 0, 1)))
                              .frame(kThumb, kThumb)
                              .offset(usable * fraction)})
               .frame(proxy.size.width, proxy.size.height)
               .contentShape(Rectangle())
               .gesture(drag)
               .accessibilityIdentifier("slider");
         })
      .frame({}, kThumb);
}

}  // namespace platform::ui
