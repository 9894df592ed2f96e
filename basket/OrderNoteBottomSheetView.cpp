/*
 * Edits the note and the ready-made extras that go with an order. When the sheet appears, the
 * engine's saved note is loaded into local text, and typing changes only that copy until addNote
 * stores it. Chip taps take the other route: they rewrite the engine's list of chosen extras
 * straight away, so closing the sheet drops unsaved text but keeps the chips as they are. Both
 * parts meet in addNote, which accepts the sheet when either one has content.
 */
#include "basket/OrderNoteBottomSheetView.h"

#include <algorithm>

#include "basket/SharedEngine.h"
#include "ui/Buttons.h"
#include "ui/Chip.h"
#include "ui/MultilineInputs.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

// Entries are matched by id alone, so a differing message does not matter. One entry at most is
// removed: with ids 4, 7, 4 a tap on 4 leaves 7, 4, and that chip still counts as chosen.
// Re-adding an extra puts it last, so the list follows the order of the taps.
void toggleCheckoutExtra(std::vector<CheckOutListModel>& chosen, const CheckOutListModel& extra) {
  auto found = std::find_if(chosen.begin(), chosen.end(), [&](const auto& entry) { return entry.id == extra.id; });
  if (found != chosen.end())
    chosen.erase(found);
  else
    chosen.push_back(extra);
}

// The text is not trimmed, so a single space passes; an empty text passes only with an extra
// chosen.
bool orderNoteCanBeAdded(const std::string& typed, const std::vector<CheckOutListModel>& chosen) {
  return !typed.empty() || !chosen.empty();
}

OrderNoteBottomSheetView::OrderNoteBottomSheetView(CartManager& engine) : cartVM(observedEngine(engine)) {}

// Overwrites whatever the field holds, so text that was typed but not added is replaced by the
// saved note when the view appears again.
void OrderNoteBottomSheetView::appeared() const { txtNote.set(cartVM->originalNote()); }

// The list is copied, changed and set back as a whole, so the change goes through the observable
// value's setter and not around it.
void OrderNoteBottomSheetView::chipTapped(const CheckOutListModel& extra) const {
  auto chosen = cartVM->arrSelectedCheckout.get();
  toggleCheckoutExtra(chosen, extra);
  cartVM->arrSelectedCheckout.set(std::move(chosen));
}

// Only the note is stored here, because the extras reached the engine with each chip tap. With
// extras chosen and the field empty, the empty text is stored too, which clears an earlier note.
// On refusal the sheet stays open and nothing is stored.
void OrderNoteBottomSheetView::addNote() const {
  if (!orderNoteCanBeAdded(txtNote.get(), cartVM->arrSelectedCheckout.get())) {
    // Set ahead of the flag, so the alert has its text by the time it is shown.
    errorMess.set(kPleaseEnterYourNote);
    showError.set(true);
    return;
  }
  cartVM->setOriginalNote(txtNote.get());
  presentationMode->dismiss();
}

AnyView OrderNoteBottomSheetView::body() const {
  // Actions run after body returns and therefore hold a copy of the view. This relies on copies of
  // a State reaching the same stored value; otherwise addNote would not see the typed text.
  const OrderNoteBottomSheetView self = *this;
  const auto presentation = presentationMode.get();
  const auto& chosen = cartVM->arrSelectedCheckout.get();
  std::vector<AnyView> chips;
  for (const auto& extra : cartVM->arrCheckout) {
    // Uses the same id comparison as toggleCheckoutExtra, so the highlight agrees with what the
    // next tap will do: a highlighted chip loses an entry, a plain one gains it.
    const bool selected =
        std::any_of(chosen.begin(), chosen.end(), [&](const auto& entry) { return entry.id == extra.id; });
    const Color colour = selected ? theme::mainColor() : theme::textColor();
    // The extra is captured by value, since the loop's reference must not be relied on when the
    // chip is tapped later.
    chips.push_back(Button(AnyView(Chip{.label = AnyView(TextX{.text = extra.message,
                                                               .textColor = colour,
                                                               .alignment = TextAlignment::Center,
                                                               .font = theme::medium(16)})
                                                     .padding(Edge::Horizontal)
                                                     .frame(FrameOptions{.height = 40}),
                                        .isSelected = selected,
                                        .fill = colors::clear,
                                        .selectedFill = colors::clear,
                                        .stroke = theme::textColor()})
                               .padding(1),
                           [self, extra] { self.chipTapped(extra); })
                        .id(extra.id)
                        .accessibilityIdentifier("orderNote.extra." + std::to_string(extra.id)));
  }
  return VStack(
             {.alignment = Leading, .spacing = 16},
             {HStack({Spacer(),
                      AnyView(TextX{.text = "Order Note", .textColor = theme::textColor(), .font = theme::semiBold(24)})
                          .padding(Edge::Leading)
                          .layoutPriority(1),
                      Spacer(),
                      AnyView(RoundedButton{.imageName = {"ic_close"},
                                            .backgroundColor = theme::backgroundColor(),
                                            .size = 42,
                                            .buttonPressed = [presentation] { presentation.dismiss(); }})
                          .accessibilityIdentifier("orderNote.close")})
                  .padding(Edge::Top, 5),
              ScrollView(
                  ScrollOptions{.showsIndicators = true},
                  AnyView(VStack({.alignment = Center},
                                 {AnyView(TextX{.text = "Leave a note to the restaurant about your order such as any "
                                                        "allergens or ingredients on items.",
                                                .textColor = theme::textColor(),
                                                .font = theme::medium(14)})
                                      .fixedSize(false, true)
                                      .padding(Edge::Bottom),
                                  AnyView(CustomTextView(txtNote.binding(), false, "Add your note..."))
                                      .accessibilityIdentifier("orderNote.text"),
                                  ScrollView(ScrollOptions{.axes = ScrollAxes::Horizontal, .showsIndicators = false},
                                             AnyView(HStack({.alignment = Center}, std::move(chips))))
                                      .frame(FrameOptions{.height = 42}),
                                  Spacer(30),
                                  AnyView(Button(AnyView(TextX{.text = "Add Note",
                                                               .textColor = colors::white,
                                                               .alignment = TextAlignment::Center,
                                                               .font = theme::semiBold(18)})
                                                     .frame(FrameOptions{.height = 50, .maxWidth = kInfinity})
                                                     .background(theme::mainColor())
                                                     .clipShape(Capsule()),
                                                 [self] { self.addNote(); }))
                                      .padding(Edge::Bottom, 16)
                                      .accessibilityIdentifier("orderNote.add")})
                              .frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity})
                              .padding(Edge::Vertical, 16)))})
      .padding(Edge::Horizontal)
      .background(colors::white)
      .onAppear([self] { self.appeared(); })
      .alert("Yumobra", showError.binding(), {{"Ok", ButtonRole::Default, {}}}, errorMess.get())
      .accessibilityIdentifier("OrderNoteBottomSheetView");
}

}  // namespace yumbora
