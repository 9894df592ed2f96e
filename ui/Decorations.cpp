/*
 * Small decorations made from stacks and dividers: a card wrapper for any content, a captioned
 * rule and a plain one.
 */
#include "ui/Decorations.h"

#include "platform/ui/Color.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

AnyView CardShadowBackground(const AnyView& content) {
  // The shadow has to follow the clip, which would otherwise cut it away at the card's edge.
  return content.padding()
      .background(colors::white)
      .clipShape(RoundedRectangle(10, CornerStyle::Continuous))
      .shadow(colors::gray.opacity(0.3), 3, 0, 0);
}

AnyView DividerWithText::body() const {
  // Called once for each side of the caption, so both rules look alike.
  auto line = [] { return VStack({Divider().background(theme::darkTextColor())}); };
  return VStack({HStack({line(), TextX{.text = "OR", .textColor = theme::darkTextColor(), .font = theme::regular(14)},
                         line()})})
      .padding();
}

AnyView NormalDivider::body() const {
  return VStack({HStack({VStack({Divider().overlay(colors::gray)})}).padding(EdgeInsets{0, 30, 0, 30})});
}

}  // namespace yumbora
