/*
 * Builds two multi-line inputs that share a corner radius and a rule for the border. In both, the
 * text lives with the owner and is edited through a binding, while the editing flag is the view's
 * own state. Each body derives the border from that flag and the current text, and its handlers
 * write the flag back.
 */
#include "ui/MultilineInputs.h"
#include "platform/ui/Color.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"
#include "platform/ui/views/TextField.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

constexpr double kCornerRadius = 16;

// An inactive box gets a clear stroke rather than none, so the overlay is there in both states.
Color borderColour(bool active) { return active ? theme::mainColor() : colors::clear; }

}  // namespace

AnyView CustomTextView::body() const {
  const bool editing = isEditing.get();
  const std::string current = text.get();
  const auto box = RoundedRectangle(kCornerRadius, CornerStyle::Continuous);
  // Secondary colour needs both an idle field and an empty placeholder; in the other cases the
  // text is black.
  const Color textColour = editing || !placeholder.get().empty() ? colors::black : colors::secondary;
  return ZStack({.alignment = alignment::topLeading},
                {VStack({.alignment = Center}, {TextField(placeholder.get(), text, Axis::Vertical)
                                                    .lineLimit(10)
                                                    .frame({.maxWidth = kInfinity})
                                                    .foregroundColor(textColour)
                                                    .focused(fieldFocused.binding()),
                                                Spacer()})
                     .padding(),
                 Spacer()})
      .frame(std::nullopt, 150)
      .background(theme::backgroundColor())
      .clipShape(box)
      .contentShape(box)
      .onTapGesture([focus = fieldFocused] { focus.set(true); })
      // Only the outline of a stroked shape takes touches.
      .overlay(box.stroke(borderColour(editing || !current.empty()), 1).allowsHitTesting(false))
      .onChange(current,
                std::function<void(const std::string&)>([editing = isEditing](const std::string&) { editing = true; }));
}

// The placeholder lies over the editor, so the tap handler is set on the outer stack as well as on
// the editor.
AnyView TextArea::body() const {
  const std::string current = text.get();
  const auto box = RoundedRectangle(kCornerRadius, CornerStyle::Continuous);
  const bool active = isEditing.get() || !current.empty();
  auto markEditing = [editing = isEditing] { editing = true; };
  std::vector<AnyView> layers = {
      VStack({.alignment = Center}, {TextEditor(text)
                                         .padding(Leading, 5)
                                         .frame({.minHeight = 150, .maxHeight = 200})
                                         .background(theme::backgroundColor())
                                         .clipShape(box)
                                         .overlay(box.stroke(borderColour(active), 2).allowsHitTesting(false))
                                         .onTapGesture(markEditing)})};
  // This depends on the text alone, so a tap does not remove the placeholder but the first
  // character does. Its frame repeats the editor's height limits to keep its top-leading text near
  // the editor's first line.
  if (current.empty() && placeholder) {
    layers.push_back(Text(*placeholder)
                         .foregroundColor(colors::gray)
                         .padding(Top, 10)
                         .padding(Leading, 10)
                         .frame({.minHeight = 150, .maxHeight = 200, .alignment = alignment::topLeading}));
  }
  // The reset clears only the flag: with "abc" in the field, the border still shows on appearing
  // because the text is not empty.
  return ZStack({.alignment = alignment::leading}, layers).onTapGesture(markEditing).onAppear([editing = isEditing] {
    editing = false;
  });
}

}  // namespace yumbora
