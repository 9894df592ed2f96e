/*
 * Lays out one button per string in the segment list and marks the chosen one. Each build reads
 * the selection, the font and the base-line flag first, and every tab is then made from those
 * values. A tap writes the tab's text through the `selected` binding, and the next build compares
 * against it to place the mark.
 */
#include "ui/SegmentView.h"
#include "platform/ui/Color.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

constexpr double kHeight = 20;
constexpr double kLineHeight = 5;
// Taken off both ends of the indicator when there is no base line: a tab 100 points wide gets a
// line of 80.
constexpr double kIndicatorInset = 10;
constexpr double kBottomPadding = 10;

}  // namespace

AnyView SegmentView::body() const {
  const std::string current = selected.get();
  const bool baseLine = defualtUnderline.get();
  const Font selectedFont = fontSize.get();
  auto tab = [&](const std::string& text) {
    // Matching is by text alone, so a selection that equals no entry leaves every tab unmarked.
    const bool isSelected = text == current;
    // With the flag off the base line is clear but still takes its height, so marked and unmarked
    // tabs keep the same layout.
    const AnyView baseLineView = Rectangle()
                                     .fill(baseLine ? theme::darkTextColor().opacity(0.5) : colors::clear)
                                     .frame(std::nullopt, kLineHeight);
    // Both layers made at once: growing a one-view list here misleads gcc's bounds check in optimised builds.
    const AnyView lines = isSelected ? ZStack({baseLineView, Rectangle()
                                                                 .fill(theme::mainColor())
                                                                 .frame(std::nullopt, kLineHeight)
                                                                 .padding(Horizontal, baseLine ? 0 : kIndicatorInset)
                                                                 .accessibilityIdentifier("Tab")})
                                     : ZStack({baseLineView});
    const AnyView label = isSelected ? AnyView(Text(text).font(selectedFont).foregroundColor(theme::mainColor()))
                                     : AnyView(Text(text).font(theme::regular(20)).foregroundColor(colors::secondary));
    // Holds its own copies of the binding and the text, because the tap comes after this build's
    // locals are gone.
    auto choose = [binding = selected, text] { binding.set(text); };
    return Button(VStack({.alignment = Center}, {label, lines}).frame(std::nullopt, kHeight), choose);
  };
  // Each string is its own identity in the loop, so the entries need to be distinct.
  return HStack({.alignment = Center, .spacing = 0},
                {ForEach(
                    segmentList.get(), [](const std::string& t) { return t; }, tab)})
      .padding(Bottom, kBottomPadding)
      .frame(std::nullopt, kHeight);
}

}  // namespace yumbora
