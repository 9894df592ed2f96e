/*
 * Both bodies wrap the content they are given and act through captured handles, so a tap changes
 * the shared focus or text itself.
 */
#include "ui/InputModifiers.h"
#include "platform/ui/Color.h"
#include "platform/ui/core/LayoutDefaults.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"

namespace yumbora {

using namespace platform::ui;

AnyView FocusablePadding::body() const {
  // The content shape follows the padding so that it covers it; without it, taps on the empty
  // margin could miss the gesture.
  return content.focused(focused.binding())
      .padding(edges, size.value_or(kStandardPadding))
      .contentShape(Rectangle())
      .onTapGesture([focused = focused] { focused = true; });
}

AnyView TextFieldClearButton::body() const {
  auto clear = [text = fieldText] { text.set(""); };
  return content.overlay(
      If(isTextFieldFocused.get(),
         HStack({.alignment = Center}, {Spacer(), Button(Image::systemName("multiply.circle.fill"), clear)
                                                      .foregroundColor(colors::secondary)
                                                      .padding(Trailing, 8)})));
}

}  // namespace yumbora
