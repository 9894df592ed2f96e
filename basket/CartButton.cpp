/*
 * Draws the basket icon and, from one item up, a count on top of it.
 */
#include "basket/CartButton.h"

#include <string>

#include "platform/ui/UI.h"

namespace yumbora {

using namespace platform::ui;

AnyView CartButton::body() const {
  // The padding of 7 around the 20-point icon makes a 34-point square, which gives the badge a
  // corner to sit in.
  std::vector<AnyView> layers{Image("ic_tabbasket")
                                  .resizable()
                                  .renderingMode(RenderingMode::Template)
                                  .foregroundColor(colors::white)
                                  .frame(20, 20)
                                  .padding(7)};
  // Zero and negative counts add no badge. The number has no upper limit: 120 is drawn as "120",
  // and the text may shrink to 0.7 of its size.
  if (numberOfItem >= 1)
    layers.push_back(ZStack({AnyView(Text("").frame(18, 18).background(colors::white).clipShape(Circle())),
                             AnyView(Text(std::to_string(numberOfItem))
                                         .font(Font::style(TextStyle::Caption))
                                         .minimumScaleFactor(0.7)
                                         .foregroundColor(colors::black)
                                         .background(colors::clear))
                                 .accessibilityIdentifier("cartButton.count")}));
  return ZStack({.alignment = alignment::topTrailing}, std::move(layers)).accessibilityIdentifier("CartButton");
}

}  // namespace yumbora
