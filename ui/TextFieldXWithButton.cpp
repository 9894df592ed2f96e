#include "ui/TextFieldXWithButton.h"

#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/TextField.h"
#include "ui/TextX.h"

namespace yumbora {

using namespace platform::ui;

AnyView TextFieldXWithButton::body() const {
  std::vector<AnyView> rows;
  if (showTopLabel && !titleName.empty()) {
    rows.push_back(
        AnyView(
            TextX{.text = titleName, .textColor = namedColor("TextColor"), .font = Font::custom("Gilroy-Medium", 15)})
            .frame({.maxWidth = kInfinity, .alignment = alignment::leading}));
  }
  const std::string prompt = placeholder.get().empty() ? std::string() : "Enter " + placeholder.get();
  const auto pill = RoundedRectangle(25, CornerStyle::Continuous);
  rows.push_back(
      HStack({.alignment = Center},
             {TextField(prompt, strTextValue)
                  .font(Font::custom("Gilroy-Medium", 16))
                  .foregroundColor(namedColor("TextColor"))
                  .frame(std::nullopt, 50)
                  .keyboardType(keyboardType),
              Spacer(0),
              Button(TextX{.text = btnTitle, .textColor = btnTitleColor, .font = Font::custom("Gilroy-Medium", 12)},
                     buttonAction)})
          .padding(Horizontal)
          .background(namedColor("BGColor"))
          .clipShape(pill)
          // Only the outline of a stroked shape takes touches.
          .overlay(pill.stroke(isTextFieldFocused.get() ? namedColor("MainColor") : colors::clear, 1)
                       .allowsHitTesting(false))
          .focused(isTextFieldFocused.binding()));
  return VStack({.alignment = Center}, rows);
}

}  // namespace yumbora
