/*
 * Draws a saved address either as a card with optional Edit and Delete pills or as a compact row
 * with a check mark when selected. Each is a button whose taps go to callbacks given by the
 * creator, so the views change no address data themselves. The compact row picks its icon from the
 * record's title, while the card is handed an icon name. Both read the record through its pointer
 * without a check, so the address must not be null.
 */
#include "addresses/AddressRows.h"

#include "addresses/AddressScreenParts.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

// Case matters here: "HOME" gets the general location icon.
std::string addressBookIcon(const std::string& title) {
  if (title == "Home") return "ic_addresshome1";
  if (title == "Work") return "ic_work";
  return "ic_location";
}

// Folding A to Z first means "HOME", "Home" and "home" all give the home icon; `addressBookIcon`
// would accept only "Home".
std::string suggestionIcon(const std::string& title) {
  std::string lower = title;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "home") return "ic_addresshome";
  if (lower == "work") return "ic_addresswork";
  return "ic_location";
}

AnyView ButtonWithRightIcon::body() const {
  // The tap handler captures this copy instead of `this`, so it does not rely on the view value
  // still existing when the tap comes.
  auto action = onTapped;
  // Template rendering lets the foreground colour tint the icon. The label has no upper size
  // limit, so it fills the 80 by 25 frame set on the button below.
  return Button(HStack({.alignment = Center},
                       {TextX{.text = title.get(), .textColor = colors::white, .font = theme::regular(14)},
                        AnyView(Image(icon.get().name).resizable().renderingMode(RenderingMode::Template))
                            .foregroundColor(colors::white)
                            .frame(10, 10)})
                    .frame({.maxWidth = kInfinity, .maxHeight = kInfinity}),
                [action] {
                  // Calling an empty `std::function` throws, so a pill without an action ignores
                  // the tap.
                  if (action.get()) action.get()();
                })
      .frame(80, 25)
      .background(theme::mainColor())
      .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
      .accessibilityIdentifier("addressRow." + title.get());
}

AnyView AddressRowView::body() const {
  const auto& record = *address.get();
  // Both callbacks default to empty in the constructor, so the copies are tested again before they
  // are called.
  auto edit = editACtion;
  auto remove = deleteAction;
  // The first frame sizes the glyph, the second the disc around it. The background and circle must
  // come after the second frame, or they would cover only the 15 by 15 glyph.
  AnyView icon = AnyView(Image(addressIcon.get()).resizable().renderingMode(RenderingMode::Template))
                     .foregroundColor(isSelection ? colors::white : colors::black)
                     .frame(15, 15)
                     .frame(35, 35)
                     .background(isSelection ? theme::mainColor() : colors::gray.opacity(0.4))
                     .clipShape(Circle());
  // House number "12", address "High Street" and postcode "SW1A 1AA" read "12, High Street" with
  // the postcode on the next line. The text wraps within the card's width and takes the height it
  // needs, up to three lines. The pills exist only in edit mode.
  AnyView details =
      VStack({.alignment = Leading, .spacing = 10},
             {TextX{.text = record.title, .textColor = colors::black, .font = theme::medium(16)},
              AnyView(TextX{.text = record.flatNo + ", " + record.address + "\n" + record.zipcode,
                            .textColor = theme::darkTextColor(),
                            .font = theme::regular(16)})
                  .lineLimit(3)
                  .fixedSize(false, true),
              If(isEditBool, HStack({.alignment = Center}, {ButtonWithRightIcon("Edit", {"ic_edit"},
                                                                                [edit] {
                                                                                  if (edit) edit();
                                                                                }),
                                                            ButtonWithRightIcon("Delete", {"ic_delete"}, [remove] {
                                                              if (remove) remove();
                                                            })}))});
  // Selection changes the card's background and gives it a border 1 wide; an unselected card keeps
  // the overlay with a stroke of 0. The overlay lies above the button, so its hit testing is off
  // to let taps through. The record's id ends the identifier, as in "addressRow.7", which tells
  // cards apart, while the pills use their title, as in "addressRow.Edit".
  return Button(HStack({.alignment = Top, .spacing = 16},
                       {icon, details.frame({.maxWidth = kInfinity, .alignment = alignment::topLeading})})
                    .frame({.maxWidth = kInfinity, .alignment = alignment::topLeading}),
                onTapped)
      .padding()
      .background(isSelection ? theme::darkRed() : colors::white)
      .clipShape(RoundedRectangle(10, CornerStyle::Continuous))
      .shadow(colors::gray.opacity(0.3), 3)
      .overlay(theme::cardShape().stroke(theme::mainColor(), isSelection ? 1 : 0).allowsHitTesting(false))
      .padding(1)
      .navigationBarBackButtonHidden(true)
      .accessibilityIdentifier("addressRow." + std::to_string(record.id));
}

AnyView AddressesSuggestionView::body() const {
  const auto& record = *address.get();
  // The text column takes all the spare width, which pushes the check mark to the trailing edge.
  // The parts are joined by bare commas, as in "12,High Street,SW1A 1AA". The check mark carries
  // its own identifier, so a selected row can be recognised without comparing colours.
  return Button(HStack({.alignment = Center, .spacing = 16},
                       {AnyView(Image(suggestionIcon(record.title)).resizable().renderingMode(RenderingMode::Template))
                            .foregroundColor(colors::black)
                            .frame(20, 25),
                        VStack({.alignment = Leading, .spacing = 5},
                               {TextX{.text = record.title, .textColor = theme::textColor(), .font = theme::bold(16)},
                                TextX{.text = record.flatNo + "," + record.address + "," + record.zipcode,
                                      .textColor = theme::dartTextNew(),
                                      .font = theme::regular(12)}})
                            .frame({.maxWidth = kInfinity, .alignment = alignment::leading}),
                        If(isSelected, AnyView(Image("ic_rightIcon").resizable().renderingMode(RenderingMode::Template))
                                           .foregroundColor(colors::green)
                                           .frame(15, 10)
                                           .accessibilityIdentifier("suggestion.selected"))})
                    .padding(Horizontal),
                onTapped)
      .accessibilityIdentifier("suggestion." + std::to_string(record.id));
}

}  // namespace yumbora
