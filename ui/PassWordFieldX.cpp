/*
 * Lays out a labelled password pill with a field and an eye button. The button flips a state flag,
 * and the next body run picks the plain or the secure control from it. The focus state of the row
 * decides the colour of the outline.
 */
#include "ui/PassWordFieldX.h"

#include "platform/ui/Color.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/TextField.h"
#include "ui/InputModifiers.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

AnyView PassWordFieldX::body() const {
  // A placeholder of "password" serves as the label as it stands and gives the prompt "Enter
  // password".
  const std::string prompt = "Enter " + placeholder;
  const bool shown = showPassword.get();
  // Both controls take the same binding, so swapping one for the other keeps what was typed.
  const AnyView input = shown ? TextField(prompt, strPassword) : SecureField(prompt, strPassword);
  const auto pill = RoundedRectangle(25, CornerStyle::Continuous);
  // The flag is read at the time of the tap, not taken from the value this body run saw.
  auto toggle = [show = showPassword] { show = !show.get(); };
  const AnyView eye =
      Button(Image(shown ? "ic_password_hide" : "ic_password_show").renderingMode(RenderingMode::Original), toggle)
          .frame(50, 50);
  return VStack({.alignment = Center},
                {AnyView(TextX{.text = placeholder, .textColor = theme::textColor(), .font = theme::medium(18)})
                     .frame({.maxWidth = kInfinity, .alignment = alignment::leading}),
                 HStack({.alignment = Center},
                        {FocusablePadding{.content = input.frame(std::nullopt, 50).foregroundColor(theme::textColor())},
                         eye})
                     .frame(std::nullopt, 50)
                     .background(theme::backgroundColor())
                     .clipShape(pill)
                     // Only the outline of a stroked shape takes touches, so taps inside reach the field.
                     .overlay(pill.stroke(isTextFieldFocused.get() ? theme::mainColor() : colors::clear, 1)
                                  .allowsHitTesting(false))
                     .focused(isTextFieldFocused.binding())})
      .padding(1);
}

}  // namespace yumbora
