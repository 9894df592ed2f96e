#pragma once

#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/core/Node.h"

namespace platform::ui {

// The scroll views under a drawn window point, innermost first: those around what a touch there would hit.
// Where that lies in none (a header drawn over the page), the nearest one beside it in the same presentation;
// where nothing there takes touches, the innermost whose visible area holds the point.
std::vector<Node*> scrollViewsAt(Node* root, Point point);

// Scrolls the innermost of `scrollViews` that moves along `axis` by `amount` points of content (a horizontal
// row hands vertical motion to the page around it, and a view at its end to the one around it). False when
// none moved.
bool scrollAlong(const std::vector<Node*>& scrollViews, Axis axis, double amount);

}  // namespace platform::ui
