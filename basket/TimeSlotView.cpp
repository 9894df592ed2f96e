/*
 * Lists the time slots held by the basket engine and writes the tapped one back to it. The body
 * reads the slots and the current choice from the engine, colours the chosen row and gives each
 * row a tap handler that ends in select. That method stores the slot and then dismisses the sheet,
 * while the close button dismisses without touching the engine.
 */
#include "basket/TimeSlotView.h"

#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

bool isChosenTimeSlot(const TimeListModel& slot, const std::optional<TimeListModel>& chosen) {
  // With nothing chosen, a slot with id 0 is marked and one with id 5 is not; once 5 is chosen, 5
  // is marked and 0 no longer is.
  return chosen ? slot.id == chosen->id : slot.id == 0;
}

void TimeSlotView::select(const TimeListModel& slot) const {
  engine->setTime(slot);
  presentationMode->dismiss();
}

AnyView TimeSlotView::body() const {
  // Tap handlers run after this call has returned, so they hold a copy of the view instead of
  // this. The copy carries the engine as a plain pointer, so the engine must outlive the sheet.
  const TimeSlotView self = *this;
  const auto slots = engine->arrTimeSlot.get();
  const auto chosen = engine->time();
  const auto presentation = presentationMode.get();
  std::vector<AnyView> rows;
  for (std::size_t index = 0; index < slots.size(); ++index) {
    const TimeListModel slot = slots[index];
    // A row's identity is the slot's own id, so ids need to differ within the list, while the
    // accessibility identifier counts positions: the first row is timeSlot.0 whatever its id.
    rows.push_back(AnyView(TextX{.text = slot.title,
                                 .textColor = isChosenTimeSlot(slot, chosen) ? theme::mainColor() : theme::textColor(),
                                 .alignment = TextAlignment::Center,
                                 .font = theme::medium(17)})
                       .frame(FrameOptions{.height = 20, .maxWidth = kInfinity})
                       .contentShape(Rectangle())
                       .onTapGesture([self, slot] { self.select(slot); })
                       .id(slot.id)
                       .accessibilityIdentifier("timeSlot." + std::to_string(index)));
  }
  return VStack({.spacing = 10},
                {HStack({Spacer(),
                         AnyView(TextX{.text = isDelivery ? "Select Delivery Time" : "Select Collection Time",
                                       .textColor = colors::black,
                                       .font = theme::fredoka(24)})
                             .layoutPriority(1),
                         Spacer(),
                         AnyView(RoundedButton{.imageName = {"ic_close"},
                                               .backgroundColor = theme::backgroundColor(),
                                               .size = 42,
                                               .buttonPressed = [presentation] { presentation.dismiss(); }})
                             .accessibilityIdentifier("timeSlot.close")})
                     .frame(FrameOptions{.height = 75})
                     .padding(Edge::Horizontal),
                 ScrollView(ScrollOptions{.showsIndicators = true},
                            AnyView(VStack({.spacing = 10}, std::move(rows)).padding(Edge::Bottom))),
                 Spacer(10).frame(FrameOptions{.height = 10})})
      .background(colors::white)
      .accessibilityIdentifier("TimeSlotView");
}

}  // namespace yumbora
