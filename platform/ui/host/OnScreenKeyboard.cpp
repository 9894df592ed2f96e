#include "platform/ui/host/OnScreenKeyboard.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/core/ViewTree.h"
#include "platform/ui/views/Modifiers.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"

namespace platform::ui {

namespace {

const Color kBandColor = Color::hex(0xD1D3D9);
const Color kLetterKeyColor = colors::white;
const Color kFunctionKeyColor = Color::hex(0xABB0BC);
const Color kKeyShadowColor = Color::hex(0x898A8D);
constexpr double kKeyHeight = 42;
constexpr double kKeyGap = 6;
constexpr double kRowGap = 12;
constexpr double kKeyCornerRadius = 5;

// One key: its label on a rounded key cap with the thin shadow under it.
AnyView key(const std::string& label, Color cap, double width, double labelSize = 22) {
  return ZStack({AnyView(RoundedRectangle(kKeyCornerRadius)).foregroundColor(kKeyShadowColor).offset(0, 1),
                 AnyView(RoundedRectangle(kKeyCornerRadius)).foregroundColor(cap),
                 AnyView(Text(label).font(Font::system(labelSize)).foregroundColor(colors::black))})
      .frame(width, kKeyHeight);
}

AnyView letterRow(const std::string& letters, double keyWidth) {
  std::vector<AnyView> keys;
  for (char letter : letters) keys.push_back(key(std::string(1, letter), kLetterKeyColor, keyWidth));
  return HStack({.spacing = kKeyGap}, std::move(keys));
}

// The English letter layout of a phone keyboard, with shift, delete, the number key, space and return.
AnyView keyboard(Size band) {
  const double keyWidth = (band.width - 2 * 3 - 9 * kKeyGap) / 10;
  const double sideKey = keyWidth * 1.3;
  AnyView thirdRow =
      HStack({.spacing = 0}, {key("\u21E7", kFunctionKeyColor, sideKey), Spacer(0), letterRow("ZXCVBNM", keyWidth),
                              Spacer(0), key("\u232B", kFunctionKeyColor, sideKey)});
  AnyView lastRow =
      HStack({.spacing = kKeyGap}, {key("123", kFunctionKeyColor, keyWidth * 2.5, 16),
                                    key("space", kLetterKeyColor, band.width - 6 - keyWidth * 5 - 2 * kKeyGap, 16),
                                    key("return", kFunctionKeyColor, keyWidth * 2.5, 16)});
  return VStack({.spacing = kRowGap}, {letterRow("QWERTYUIOP", keyWidth), letterRow("ASDFGHJKL", keyWidth),
                                       std::move(thirdRow).padding(Edge::Horizontal, 3), std::move(lastRow), Spacer(0)})
      .padding(EdgeInsets{8, 0, 0, 0})
      .frame(band.width, band.height)
      .background(kBandColor);
}

// The keyboard's drawing for a band of one size, laid out once by the layer's own views.
const DisplayList& keyboardDrawing(Size band) {
  // Kept for the run: the program ends without tearing its trees down.
  static auto* drawn = new std::map<std::pair<double, double>, std::unique_ptr<ViewTree>>();
  auto& tree = (*drawn)[{band.width, band.height}];
  if (!tree) {
    tree = std::make_unique<ViewTree>(band, EdgeInsets{});
    tree->setRoot(keyboard(band));
    tree->update();
  }
  return tree->displayList();
}

}  // namespace

DisplayList withOnScreenKeyboard(const DisplayList& screen, double keyboardHeight) {
  if (keyboardHeight <= 0) return screen;
  DisplayList shown = screen;
  const Size band{screen.size.width, keyboardHeight};
  shown.add(draw::PushTransform{.translation = {0, screen.size.height - keyboardHeight}});
  const DisplayList& keys = keyboardDrawing(band);
  shown.commands.insert(shown.commands.end(), keys.commands.begin(), keys.commands.end());
  shown.add(draw::PopTransform{});
  return shown;
}

}  // namespace platform::ui
