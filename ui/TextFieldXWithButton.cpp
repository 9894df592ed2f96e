/*
 * Builds an input pill whose trailing end holds a text button, under an optional label. Typing
 * goes straight into the `strTextValue` binding, with no limit and no report. The button's action
 * receives no text, so its owner reads the current input from that binding.
 */
#include "ui/TextFieldXWithButton.h"

#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/TextField.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

AnyView TextFieldXWithButton::body() const {
  std::vector<AnyView> rows;
  // An empty title adds no row, so it leaves no gap above the pill even when the label is asked
  // for.
  if (showTopLabel && !titleName.empty()) {
    rows.push_back(AnyView(TextX{.text = titleName, .textColor = theme::textColor(), .font = theme::medium(15)})
                       .frame({.maxWidth = kInfinity, .alignment = alignment::leading}));
  }
  const std::string prompt = placeholder.get().empty() ? std::string() : "Enter " + placeholder.get();
  const auto pill = RoundedRectangle(25, CornerStyle::Continuous);
  // Padding, background, outline and focus apply to the whole row, so the button sits inside the
  // same border, which takes the main colour while the input is focused.
  rows.push_back(
      HStack({.alignment = Center},
             {TextField(prompt, strTextValue)
                  .font(theme::medium(16))
                  .foregroundColor(theme::textColor())
                  .frame(std::nullopt, 50)
                  .keyboardType(keyboardType),
              Spacer(0),
              Button(TextX{.text = btnTitle, .textColor = btnTitleColor, .font = theme::medium(12)}, buttonAction)})
          .padding(Horizontal)
          .background(theme::backgroundColor())
          .clipShape(pill)
          // Only the outline of a stroked shape takes touches.
          .overlay(
              pill.stroke(isTextFieldFocused.get() ? theme::mainColor() : colors::clear, 1).allowsHitTesting(false))
          .focused(isTextFieldFocused.binding()));
  return VStack({.alignment = Center}, rows);
}

}  // namespace yumbora
