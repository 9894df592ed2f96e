#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {

class TestHost;

// What the audit of a screen looks for, as the phone platforms' accessibility audits do.
enum class AuditKind {
  // A control on screen and enabled that a tap at its centre does not reach, or smaller than a fingertip.
  HitRegion,
  // A text cut short while nothing limits its lines, cut by a clip around it, drawn outside its box, or cut by the
  // bottom of its scroll view, which scrolls only the rest of a sliced line into view.
  ClippedText,
  // A text too faint against the pixels drawn behind it.
  Contrast,
  // An image that drew nothing: neither its picture nor a placeholder.
  Pictures,
  // Two controls over each other, or a control under a floating bar that no scroll brings out.
  Overlap,
  // A bar's title off the bar's centre.
  Layout,
};

// "hit region", "clipped text", "contrast", "pictures", "overlap", "layout".
std::string_view auditKindName(AuditKind kind);

struct AuditFinding {
  AuditKind kind = AuditKind::HitRegion;
  // The element's accessibility identifier, else the text it shows, else its type and where it sits.
  std::string element;
  // Where it is drawn, in window points.
  Rect frame{};
  std::string reason;
  // A control inside another that takes the tap at the control's centre: the outer one answers it, so the
  // finding is told, not counted as a fault.
  bool lowered = false;
};

struct AuditOptions {
  // Accessibility identifiers of bars drawn over the content (a floating tab bar).
  std::vector<std::string> floatingBars;
};

// Audits what the host shows now: its laid-out tree and the frame it draws. Elements hidden, disabled,
// covered by a page or a presentation over them, or scrolled out of sight are skipped.
std::vector<AuditFinding> auditScreen(TestHost& host, const AuditOptions& options = {});

}  // namespace platform::ui
