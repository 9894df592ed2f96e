/*
 * Builds one cuisine chip as a button whose look depends wholly on the values passed in. A tap
 * only calls `onTapped`; the fill and outline change when the caller builds the chip again with a
 * new `isSelected`.
 */
#include "discovery/CuisinesRowView.h"

#include "discovery/DiscoveryStyle.h"
#include "platform/foundation/Url.h"
#include "platform/ui/UI.h"
#include "platform/ui/remote/RemoteImage.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using namespace discovery_style;

AnyView CuisinesRowView::body() const {
  // The choice rests only on whether the image text parses as a URL. Text that does not gets the
  // bundled picture, dimmed to 0.7.
  AnyView picture = platform::foundation::Url::parse(items.image)
                        ? remote::RemoteImage(items.image).resizable().scaledToFill()
                        : Image("no_preview1").resizable().scaledToFill().opacity(0.7);
  AnyView label = VStack(
      {.alignment = Center, .spacing = 13},
      {picture.frame(45, 45).clipShape(Circle()), AnyView(TextX{.text = items.name,
                                                                .textColor = isSelected ? colors::white : colors::black,
                                                                .alignment = TextAlignment::Center,
                                                                .font = theme::medium(12)})
                                                      .lineLimit(2)
                                                      .padding(Horizontal, 8)});
  // The outline stays in place at width 0 when unselected. The identifier joins prefix and id, so
  // "picker.chip." with id 7 gives "picker.chip.7".
  return Button(label.frame(65, 100), onTapped)
      .background(isSelected ? theme::mainColor() : theme::backgroundColor())
      .clipShape(RoundedRectangle(50, CornerStyle::Continuous))
      .overlay(outline(RoundedRectangle(50, CornerStyle::Continuous), theme::mainColor(), isSelected ? 1 : 0))
      .accessibilityIdentifier(identifierPrefix + std::to_string(items.id))
      .padding(1);
}

}  // namespace yumbora
