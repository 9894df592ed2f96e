/*
 * Draws a code as separate boxes while a nearly invisible text field takes the typing. The bound
 * text is the only copy of the code: body splits it into characters for the boxes, and the field's
 * edits come back as changes to it. The same change handler closes the keypad and hands over a
 * finished code.
 */
#include "account/OtpView.h"

#include "account/AccountForms.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Text.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {
constexpr std::size_t kLongestCode = 6;

// The characters of `text` as a person sees them.
std::vector<std::string> codeCharacters(const std::string& text) {
  std::vector<std::string> characters;
  const std::size_t count = entryLength(text);
  for (std::size_t i = 0; i < count; ++i) characters.push_back(platform::foundation::text::substring(text, i, 1));
  return characters;
}
}  // namespace

std::string firstCharacters(const std::string& text, std::size_t limit) {
  if (entryLength(text) <= limit) return text;
  return platform::foundation::text::substring(text, 0, limit);
}

AnyView OtpView::body() const {
  const auto characters = codeCharacters(otpText.get());
  const bool showing = isKeyboardShowing.get();
  std::vector<AnyView> boxes;
  const auto box = RoundedRectangle(22, CornerStyle::Continuous);
  for (int i = 0; i < length; ++i) {
    const std::size_t index = std::size_t(i);
    // The box to fill next has the index of the current character count: after three characters,
    // index 3 is outlined. With all boxes filled, none is.
    const bool active = showing && characters.size() == index;
    boxes.push_back(
        Text(index < characters.size() ? characters[index] : " ")
            .frame(45, 45)
            .background(theme::backgroundColor())
            .clipShape(box)
            .overlay(box.stroke(active ? activeIndicatorColor : inactiveIndicatorColor, 1).allowsHitTesting(false))
            .padding(5)
            .accessibilityIdentifier(identifier + ".box." + std::to_string(i)));
  }
  auto text = otpText;
  auto keyboard = isKeyboardShowing;
  // The cut is queued because body should not change state while it is being built. The length is
  // tested again inside, as the text may have changed by then.
  if (entryLength(text.get()) > kLongestCode) {
    platform::foundation::DispatchQueue::main().async([text] {
      if (entryLength(text.get()) > kLongestCode) text.set(firstCharacters(text.get(), kLongestCode));
    });
  }
  const std::size_t wanted = std::size_t(length);
  auto done = doSomething;
  return ZStack({TextField("", otpText)
                     .keyboardType(KeyboardType::NumberPad)
                     .frame(1, 1)
                     .opacity(0.001)
                     .focused(keyboard.binding())
                     .accessibilityIdentifier(identifier + ".field"),
                 HStack({.alignment = Center, .spacing = 0}, std::move(boxes))
                     .contentShape(Rectangle())
                     .onTapGesture([keyboard] { keyboard.set(true); })})
      .onAppear([keyboard] { platform::foundation::DispatchQueue::main().async([keyboard] { keyboard.set(true); }); })
      .onChange<std::string>(otpText.get(),
                             [keyboard, done, wanted](const std::string& code) {
                               // Only the exact length counts. With a length of 6, a pasted code
                               // of 8 characters returns here, is cut to 6, and that change
                               // passes.
                               if (entryLength(code) != wanted) return;
                               keyboard.set(false);
                               if (done) done(code);
                             })
      .accessibilityIdentifier(identifier);
}

}  // namespace yumbora
