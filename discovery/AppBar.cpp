/*
 * Draws two tappable titles and turns taps and swipes into writes of the shared `index` binding.
 * Nothing is kept here: the colours are worked out from `index` whenever body() runs.
 */
#include "discovery/AppBar.h"

#include "discovery/ExploreView.h"
#include "platform/ui/UI.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

AnyView AppBar::body() const {
  // The tap and swipe actions run after body() has returned, so they hold this copy of the
  // binding, not `this`.
  const Binding<int> selection = index;
  auto segment = [&](const std::string& title, int which) {
    const bool selected = selection.get() == which;
    return AnyView(Button(VStack({.alignment = Center, .spacing = 5},
                                 {TextX{.text = title,
                                        .textColor = selected ? theme::mainColor() : theme::darkTextColor(),
                                        .font = selected ? theme::semiBold(20) : theme::regular(20)},
                                  AnyView(Rectangle().fill(selected ? theme::mainColor() : theme::darkTextColor()))
                                      .frame({.height = 5})}),
                          [selection, which] { withAnimation([&] { selection.set(which); }); }))
        .accessibilityIdentifier(which == 1 ? "explore.cuisines" : "explore.nearYou");
  };
  return HStack({.alignment = Center, .spacing = 0}, {segment(firstName.get(), 1), segment(secondName.get(), 2)})
      .padding(Horizontal)
      .padding(Bottom, 10)
      .background(AnyView(colors::white).ignoresSafeArea())
      // The swipe is taken on the header only, so the grid, the map and the list keep their own drags.
      .gesture(DragGesture(10).onEnded([selection](const DragValue& drag) {
        // The segment is read when the drag ends, so a swipe starts from the current one. Unlike a
        // tap, this write is not wrapped in withAnimation.
        selection.set(exploreSegmentAfterSwipe(selection.get(), drag.translation.x));
      }));
}

}  // namespace yumbora
