/*
 * Thin helpers over the UI toolkit; text() takes its font from gilroy(), which passes on whatever
 * face name it is given.
 */
#include "basket/wallet/WalletStyle.h"

#include "platform/ui/UI.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora::wallet_style {

using namespace platform::ui;

Font gilroy(const char* face, double size) { return Font::custom(face, size); }

Color named(const char* colorName) { return namedColor(colorName); }

AnyView text(std::string text, const Color& color, const char* face, double size, TextAlignment alignment) {
  return TextX{.text = std::move(text), .textColor = color, .alignment = alignment, .font = gilroy(face, size)};
}

AnyView loadingOverlay(const std::string& identifier) {
  // Later ZStack children draw on top, so the spinner stays above the white layer. Only that layer
  // ignores the safe area.
  return ZStack({AnyView(colors::white.opacity(0.5)).ignoresSafeArea(),
                 ProgressView().tint(theme::mainColor()).scaleEffect(2)})
      .accessibilityIdentifier(identifier);
}

}  // namespace yumbora::wallet_style
