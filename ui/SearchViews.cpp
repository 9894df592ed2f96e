/*
 * Assembles a search pill from a text field, an icon and the two input wrappers. Typing goes
 * straight to the bound text, and submitting calls the optional callback. One focus state drives
 * the clear button, the outline and the optional focus on appearing.
 */
#include "ui/SearchViews.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Color.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/TextField.h"
#include "ui/InputModifiers.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

AnyView SearchViews::body() const {
  // The 40 points of trailing padding keep long text from running under the clear button, which is
  // laid over that end of the field.
  const AnyView field = TextField(placeholderName, searchText)
                            .submitLabel(SubmitLabel::Search)
                            .onSubmit([tapped = onTapped] {
                              if (tapped) tapped();
                            })
                            .font(font)
                            .foregroundColor(namedColor(placeholderName.empty() ? "dartTextnew" : "TextColor"))
                            .autocorrectionDisabled()
                            .frame({.maxWidth = kInfinity})
                            .padding(Trailing, 40);
  // The qualified call picks the base class's binding, the plain bool one the clear button takes,
  // instead of the focus state's own.
  const AnyView row = HStack({.alignment = Center},
                             {Image("ic_searchicon").foregroundColor(colors::gray),
                              TextFieldClearButton{.content = field,
                                                   .fieldText = searchText,
                                                   .isTextFieldFocused = isTextFieldFocused.State<bool>::binding()}});
  // The outline's radius of 25 is half the height of 50, which makes its ends half circles.
  AnyView search = AnyView(FocusablePadding{.content = row})
                       .frame(std::nullopt, 50)
                       .background(namedColor("BGColor2"))
                       .clipShape(RoundedRectangle(50, CornerStyle::Continuous))
                       .focused(isTextFieldFocused.binding())
                       // Only the outline of a stroked shape takes touches.
                       .overlay(RoundedRectangle(25, CornerStyle::Continuous)
                                    .stroke(isTextFieldFocused.get() ? theme::mainColor() : colors::clear, 1)
                                    .allowsHitTesting(false));
  // Without this option the view gets no appear handler and waits for a tap to take focus.
  if (!focusedWhenShown) return search;
  // On the next turn, once the field is in the tree the focus ties to.
  return search.onAppear([focus = isTextFieldFocused] {
    // The handle is captured by value because the appear handler has returned by the time the
    // queued block runs.
    platform::foundation::DispatchQueue::main().async([focus] { focus.set(true); });
  });
}

}  // namespace yumbora
