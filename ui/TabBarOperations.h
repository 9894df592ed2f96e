#pragma once

namespace yumbora {

// Hide or show every tab bar of the key window. Both return at once: the change is queued on the main queue
// and does nothing when there is no key window or no tab bar in it.
//
// Hiding fades a bar out over 0.8 s while it slides, over 0.6 s, to 200 points below the screen, and marks
// it hidden when the slide ends. Showing marks a hidden bar shown, puts it just below the screen, and fades
// it in over 0.8 s while it slides, over 0.6 s, up to the bottom edge. Without `animated` the bar moves and
// changes at once. A bar already in the asked-for state stays as it is.
void hideTabBar(bool animated);
void showTabBar(bool animated);

}  // namespace yumbora
