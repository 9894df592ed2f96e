/*
 * Draws the floating tab bar from a model it only reads. Each tab becomes a cell that reports its
 * name and screen frame when tapped, and the row is laid over a white background clipped to an
 * outline with a notch. The selected tab and the notch position are separate model values, so the
 * owner must change both to keep the icon over the bite. Taps and the first cell's appearance go
 * back through the model's callbacks.
 */
#include "app/CurvedTabBar.h"

#include <cstdio>

#include "app/AppGlobals.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/GeometryReader.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

Path CustomShape::path(Rect rect) const {
  // The rect is where the bar is drawn; the notch sits `xAxis` from its leading edge.
  const double x = rect.minX(), y = rect.minY(), w = rect.width(), h = rect.height();
  const auto at = [x, y](double dx, double dy) { return Point{x + dx, y + dy}; };
  Path path;
  // The outline runs clockwise on screen. The bite below goes left, bottom, right, the other way
  // round, so the two windings cancel inside it; reversing either one would fill the notch.
  path.move(at(0, 0)).line(at(w, 0)).line(at(w, h)).line(at(0, h));
  path.move(at(xAxis - 30, 0));
  // Two mirrored curves meet at the lowest point. With `xAxis` 46 the bite starts at 16, reaches
  // 37.5 deep at 46 and ends at 76.
  path.curve(at(xAxis - 29, 0), at(xAxis - 29, 40), at(xAxis, 37.5));
  path.curve(at(xAxis + 29, 40), at(xAxis + 29, 0), at(xAxis + 30, 0));
  return path;
}

ShapeSpec CustomShape::shape() const {
  // The closure keeps a copy, so the shape stays usable after this value is gone.
  const CustomShape self = *this;
  return PathShape([self](Rect rect) { return self.path(rect); }, FillRule::NonZero);
}

namespace {

const Color kTabBarShadow = Color::rgb(0, 0, 0, 0.16);

AnyView badge(int count) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(count));
  // The empty text serves only as a 17 by 17 disc behind the digits.
  return ZStack({Text("").frame(17, 17).background(theme::mainColor()).clipShape(Circle()),
                 Text(digits)
                     .font(theme::medium(10))
                     .minimumScaleFactor(0.8)
                     .foregroundColor(colors::white)
                     .background(colors::clear)})
      .padding(EdgeInsets{0, -16, 0, -16})
      .accessibilityIdentifier("tabbar.badge");
}

AnyView cell(const CurvedTabBarModel& model, const std::string& tab, bool first) {
  const bool selected = tab == model.selectedTab;
  // With 3 items and another tab selected the badge shows; selecting the basket tab, an empty
  // basket or a false `isUpdateTotalCount` hides it.
  const bool showsBadge =
      tab == TabId::basket && model.selectedTab != TabId::basket && model.basketCount >= 1 && model.isUpdateTotalCount;
  auto onTap = model.onTap;
  auto onFirstAppear = model.onFirstCellAppear;
  const Color main = theme::mainColor();
  return GeometryReader([=](const GeometryProxy& reader) {
           // The selected icon is 22 wide with 13 of padding on each side, which gives a disc 48
           // across. The negative offset then lifts it 48 towards the bite.
           AnyView label = HStack({.alignment = Center},
                                  {Image(tab)
                                       .resizable()
                                       .renderingMode(RenderingMode::Template)
                                       .aspectRatio(std::nullopt, ContentModeOption::Fit)
                                       .frame(22, 22)
                                       .foregroundColor(selected ? colors::white : colors::black)
                                       .padding(selected ? 13 : 0)
                                       .background(AnyView(main).opacity(selected ? 1 : 0).clipShape(Circle()))
                                       .padding(selected ? 30 : 0)})
                               .frame(35, 35)
                               .padding(selected ? 25 : 0)
                               .background(AnyView(main).opacity(0).clipShape(Circle()))
                               .offset(selected ? -26.5 : 0, selected ? -48 : 0);
           // The frame is taken when the cell is laid out, and the tap hands on that value.
           const Rect frame = reader.globalFrame;
           AnyView button = Button(label, [onTap, tab, frame] {
                              if (onTap) onTap(tab, frame);
                            }).accessibilityIdentifier("tab." + tab);
           if (showsBadge) button = button.overlay(badge(model.basketCount), alignment::topTrailing);
           // Reports only when the first tab is the selected one, so another starting tab does not
           // move the notch to the first position.
           return button.onAppear([first, selected, onFirstAppear] {
             if (first && selected && onFirstAppear) onFirstAppear();
           });
         })
      .frame(25, 30);
}

}  // namespace

std::string notchLabel(double xAxis) {
  char text[48];
  // %g drops trailing zeros, so 46.0 reads "notch at 46".
  std::snprintf(text, sizeof text, "notch at %g", xAxis);
  return text;
}

AnyView CurvedTabBar(const CurvedTabBarModel& model) {
  std::vector<AnyView> row;
  for (std::size_t i = 0; i < model.tabs.size(); ++i) {
    // The tab name is the cell's identity, so names must be unique within the bar.
    row.push_back(cell(model, model.tabs[i], i == 0).id(model.tabs[i]));
    // Spacers go between cells but not after the last: 4 tabs give 3 spacers, spreading the cells
    // from edge to edge.
    if (i + 1 < model.tabs.size()) row.push_back(Spacer());
  }
  return HStack({.alignment = Center, .spacing = 0}, std::move(row))
      .padding(Horizontal, 30)
      .padding(Vertical)
      .background(AnyView(colors::white)
                      .clipShape(CustomShape{model.xAxis}.shape())
                      .clipShape(RoundedRectangle(12, CornerStyle::Continuous))
                      // The bar floats over white screens: its shadow is what shows its edge and its bite.
                      .shadow(kTabBarShadow, 10, 0, 2))
      .padding(Horizontal, 10)
      .padding(Bottom, 20)
      .accessibilityIdentifier("tabbar")
      .accessibilityLabel(notchLabel(model.xAxis));
}

}  // namespace yumbora
