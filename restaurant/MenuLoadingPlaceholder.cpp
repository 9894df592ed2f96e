/*
 * Imitates the layout of the loaded menu with shimmering blocks of fixed heights, so that the
 * screen has a similar shape before and after loading.
 */
#include "restaurant/MenuLoadingPlaceholder.h"

#include "ui/ShimmerView.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

AnyView menuShimmerBlock(std::optional<double> width, double height) {
  return AnyView(ShimmerView{}).frame(width, height);
}

// Takes its width from the parent, so two tiles in one HStack share the row equally.
AnyView menuShimmerTile(double height) {
  return AnyView(ShimmerView{})
      .frame({.maxWidth = kInfinity})
      .frame(std::nullopt, height)
      .clipShape(theme::cardShape());
}

}  // namespace

AnyView menuLoadingPlaceholder() {
  // The first tile's padding of -30 outweighs the 16 points around the stack, so it reaches 14
  // points past the placeholder's edge on both sides, like a cover that spans the full width.
  return VStack(
             {menuShimmerTile(200).padding(Horizontal, -30),
              HStack({menuShimmerBlock(200, 30), Spacer(), menuShimmerBlock(30, 30).clipShape(Circle())}),
              AnyView(ShimmerView{}).frame({.maxWidth = kInfinity}).frame(std::nullopt, 30),
              AnyView(ShimmerView{}).frame({.maxWidth = kInfinity}).frame(std::nullopt, 30),
              AnyView(HStack({menuShimmerTile(55), menuShimmerTile(55)})).padding(Vertical, 16),
              HStack({menuShimmerTile(100), menuShimmerTile(100)}),
              AnyView(VStack({.spacing = 16}, {HStack({menuShimmerBlock(100, 30), Spacer()}),
                                               VStack({.spacing = 10}, {menuShimmerTile(100), menuShimmerTile(100)})}))
                  .padding(Top, 16)})
      .padding(Horizontal, 16)
      .accessibilityIdentifier("menu.loading");
}

}  // namespace yumbora
