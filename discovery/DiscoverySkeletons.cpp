/*
 * Draws the loading skeletons of three discovery screens from shimmering blocks. Small helpers
 * size, round and line up the blocks, and the three bodies stack them in fixed numbers, so nothing
 * here reads a model or keeps state. Each body ends with its own accessibility identifier, which
 * tells the skeleton apart from the loaded screen.
 */
#include "discovery/DiscoverySkeletons.h"

#include "discovery/DiscoveryStyle.h"
#include "platform/ui/UI.h"
#include "ui/ShimmerView.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

AnyView block(std::optional<double> width, std::optional<double> height) {
  return AnyView(ShimmerView{}).frame(width, height);
}
AnyView rounded(const AnyView& view, double radius) {
  return view.clipShape(RoundedRectangle(radius, CornerStyle::Continuous));
}
// Stands for a heading with a short link at its far end: the spacer pushes the 40 point block to
// the trailing edge of a row 10 points narrower than the device.
AnyView titleLine(double first) {
  return HStack({block(first, 20), Spacer(), block(40, 20)}).frame(kDeviceWidth - 10, std::nullopt);
}

}  // namespace

AnyView HomeShimmerView::body() const {
  std::vector<AnyView> chips;
  // Placeholders have no record ids, so the loop index gives each chip its identity, which must
  // differ among siblings.
  for (int i = 0; i < 4; ++i)
    chips.push_back(
        HStack(
            {rounded(AnyView(ShimmerView{}).frame({.maxWidth = 70, .minHeight = 70, .maxHeight = 80}), 50), Spacer()})
            .padding(2)
            .id(i));
  AnyView card =
      VStack({rounded(AnyView(ShimmerView{}).frame({.minHeight = 110, .maxHeight = 140}), 12),
              HStack({block(130, 30), Spacer(), rounded(block(70, 30), 15)}), HStack({block(150, 30), Spacer()}),
              HStack({block(190, 30), Spacer(), rounded(block(100, 30), 15)})});
  return VStack({.alignment = Center, .spacing = 16},
                {HStack({AnyView(ShimmerView{}).frame({.height = 50, .maxWidth = kInfinity}).clipShape(Capsule()),
                         rounded(block(50, 50), 30)})
                     .padding(Vertical, 16),
                 titleLine(170), HStack(chips).padding(Bottom, 16),
                 rounded(AnyView(ShimmerView{}).frame({.height = 70}), 12), titleLine(200), card})
      .padding(Horizontal, 10)
      .accessibilityIdentifier("home.skeleton");
}

AnyView FavouritesShimmerView::body() const {
  std::vector<AnyView> cards;
  // The clip comes before the shadow because a clip applied after it would cut the shadow off at
  // the card's edge.
  for (int i = 0; i < 3; ++i)
    cards.push_back(VStack({rounded(AnyView(ShimmerView{}).frame({.height = 200, .maxWidth = kInfinity}), 12),
                            HStack({.spacing = 16},
                                   {AnyView(ShimmerView{}).frame({.height = 30, .maxWidth = kInfinity}), block(60, 30)})
                                .padding(Horizontal, 10),
                            AnyView(ShimmerView{}).frame({.height = 30, .maxWidth = kInfinity}).padding(Horizontal, 10),
                            HStack({block(180, 30), block(60, 30)}).padding(EdgeInsets{0, 10, 10, 10})})
                        .background(colors::white)
                        .clipShape(RoundedRectangle(10, CornerStyle::Continuous))
                        .shadow(colors::gray.opacity(0.3), 3)
                        .padding(2)
                        .id(i));
  return VStack({.alignment = Center, .spacing = 16}, cards)
      .frame({.maxWidth = kInfinity, .alignment = alignment::topLeading})
      .accessibilityIdentifier("favourites.skeleton");
}

AnyView ExploreShimmerView::body() const {
  std::vector<AnyView> rows;
  // The spacer pushes the two tiles to the row's edges. At 170 by 130 points they come close to
  // the real cuisine tiles, which are 170 by 120.
  for (int i = 0; i < 4; ++i)
    rows.push_back(HStack({rounded(block(170, 130), 12), Spacer(), rounded(block(170, 130), 12)}).id(i));
  return VStack({.alignment = Center, .spacing = 24}, {VStack({.alignment = Center, .spacing = 12}, rows)})
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top})
      .background(AnyView(theme::backgroundColor()).ignoresSafeArea())
      .padding(Horizontal, 10)
      .accessibilityIdentifier("explore.skeleton");
}

}  // namespace yumbora
