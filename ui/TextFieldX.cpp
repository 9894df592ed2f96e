/*
 * Assembles the labelled input pill and keeps its text within the limit. Typing goes through a
 * wrapping binding that stores the edit and then reports it, while the limit is applied
 * separately, when the field appears and whenever the stored text changes. Both paths share
 * `strTextValue`, so the caller's value is the only copy of the text.
 */
#include "ui/TextFieldX.h"

#include "platform/foundation/Text.h"
#include "platform/ui/Color.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/state/State.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/TextField.h"
#include "ui/InputModifiers.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
namespace text = platform::foundation::text;

// Counts characters, not bytes, so a cut never splits one: "héllo" with limit 2 gives "hé". A
// negative limit counts as 0 and gives an empty text; clamping it first is also what makes the
// unsigned comparison below valid.
std::string TextFieldX::limited(const std::string& value, std::int64_t limit) {
  const auto count = text::characterCount(value);
  if (limit < 0) limit = 0;
  if (static_cast<std::uint64_t>(count) <= static_cast<std::uint64_t>(limit)) return value;
  return text::prefix(value, static_cast<std::size_t>(limit));
}

AnyView TextFieldX::body() const {
  std::vector<AnyView> rows;
  if (showTopLabel && !titleName.empty()) {
    rows.push_back(AnyView(TextX{.text = titleName, .textColor = theme::textColor(), .font = theme::medium(18)})
                       .frame({.maxWidth = kInfinity, .alignment = alignment::leading}));
  }
  // The report reads the value back after the store, so the callback gets what the binding now
  // holds.
  const Binding<std::string> reporting([value = strTextValue] { return value.get(); },
                                       [value = strTextValue, report = editingChanged](std::string edited) {
                                         value.set(std::move(edited));
                                         if (report) report(value.get());
                                       });
  const std::string prompt = placeholder.empty() ? std::string() : "Enter " + placeholder;
  // Without a placeholder there is no prompt at all, not a bare "Enter ", and the font is the
  // regular one.
  const Font font = placeholder.empty() ? theme::regular(16) : theme::medium(17);
  const auto pill = RoundedRectangle(25, CornerStyle::Continuous);
  // Writes only when something was cut. The write is itself a change that runs this again, and the
  // second pass finds the text short enough and stops. With limit 5, "abcdef" is stored and
  // reported, then becomes "abcde" unreported, since this bypasses `reporting`.
  auto cut = [value = strTextValue, limit = textLimit] {
    const std::string current = value.get();
    const std::string kept = limited(current, limit);
    if (kept != current) value.set(kept);
  };
  // The field edits through `reporting`, but the clear button gets the plain binding, so what is
  // written through that is stored without calling `editingChanged`.
  rows.push_back(
      AnyView(TextFieldClearButton{
                  .content = AnyView(FocusablePadding{.content = TextField(prompt, reporting)}).padding(Trailing, 15),
                  .fieldText = strTextValue,
                  .isTextFieldFocused = isTextFieldFocused.State<bool>::binding()})
          .textInputAutocapitalization(TextInputAutocapitalization::Never)
          .font(font)
          .foregroundColor(theme::textColor())
          .frame({.maxWidth = kInfinity})
          .frame(std::nullopt, 50)
          .background(theme::backgroundColor())
          .clipShape(pill)
          // Only the outline of a stroked shape takes touches, so taps inside reach the field.
          .overlay(
              pill.stroke(isTextFieldFocused.get() ? theme::mainColor() : colors::clear, 1).allowsHitTesting(false))
          .focused(isTextFieldFocused.binding())
          .keyboardType(keyboardType)
          .onAppear(cut)
          .onChange(strTextValue.get(), std::function<void(const std::string&)>([cut](const std::string&) { cut(); })));
  return VStack({.alignment = Center}, rows);
}

}  // namespace yumbora
