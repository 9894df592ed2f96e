#pragma once

#include <optional>

#include "platform/ui/Geometry.h"

namespace platform::ui {

class Node;

// What lazy containers (lazy stacks, the lazy grid) share: where they build their rows, and how they settle
// once the real sizes of newly built rows replaced the estimates.
namespace lazy {

// How many times one layout pass may build more rows after the real sizes of the new ones moved the rest.
inline constexpr int kRealizeRounds = 4;

// The stretch along `axis`, in window coordinates, in which rows are built: the visible area of the innermost
// scroll view being placed (else the window), grown by a margin on both sides.
struct Span {
  double start = 0;
  double end = 0;
  bool reaches(double from, double length) const { return from + length >= start && from <= end; }
};
Span buildSpan(Node& container, Axis axis);
// The wider stretch outside which built rows are let go (their pictures and text layouts with them).
Span keepSpan(Node& container, Axis axis);
// Whether a built row may be let go: not while it holds the focused field or the row a scroll brings into view.
bool mayRelease(const Node& row);
// The visible area of the innermost scroll view being placed (else the window) along `axis`.
Span visibleSpan(Node& container, Axis axis);
// Tells the innermost scroll view being placed that what shows in it moved by `shift` along `axis`.
void reportShift(Node& container, Axis axis, double shift);
// How far the innermost scroll view being placed is to follow what the containers placed so far reported (the
// rows placed now show that much further back once it has); none outside a scroll view.
std::optional<double> pendingShift(Node& container, Axis axis);

// A container placed at `placedLength` whose rows now add up to `realLength` asks for another layout pass,
// so its parents make room for the real length.
void relayoutIfLengthChanged(Node& container, double placedLength, double realLength);

}  // namespace lazy
}  // namespace platform::ui
