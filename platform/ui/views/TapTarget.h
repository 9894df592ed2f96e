#pragma once

#include "platform/ui/Geometry.h"

namespace platform::ui {

class Node;

// The smallest area a fingertip hits reliably, in points: a smaller control answers taps over this much around
// its centre, as the phone platforms' controls do.
inline constexpr double kSmallestTapTarget = 44;

// Whether the node acts on a tap: a button, a toggle or a tap gesture.
bool isTapControl(const Node& node);

// The area a control's taps are taken over: its frame, grown evenly about its centre to at least 44 x 44.
Rect tapArea(const Rect& frame);

// The node a tap at `point` (window points) goes to. What the hit test finds there wins when it is a control, a
// text field or inside one, unless a smaller control inside that one lies nearer; else the nearest enabled
// control whose tap area holds the point, if a tap reaches that control's own frame at its edge nearest the
// point and what the hit test found is not drawn over it (an overlay, a sheet); else what the hit test found.
Node* tapTargetAt(Node& root, Point point);

}  // namespace platform::ui
