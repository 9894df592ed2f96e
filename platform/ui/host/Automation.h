#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/ui/host/TestHost.h"

namespace platform::ui {

// The host's commands as JSON lines: each line on the input is one object with a "command" (and an optional
// "id", echoed back), and gets exactly one JSON line in answer with "ok" and, on failure, an "error".
//
//   find    {"text" | "identifier" | "type" [, "index"]}  -> "found", "type", "frame"
//   tap     an element as for find, or "x" and "y"        -> "handled"
//   type    {"text"}; clear; submit                       -> "handled"
//   scroll  an element and "dx", "dy" (points of content) -> "moved"
//   drag    {"from": {"x", "y"}, "to": {"x", "y"}}        -> "handled"
//   press   an element as for find, or "x" and "y": a finger goes down there and stays -> "handled"
//   release {"dx"?, "dy"?}: the finger moves that far from where it went down, then lifts -> "handled"
//   hold    an element or "x" and "y", "seconds" (0 to 600), "dx"?, "dy"?: press, the clock moved on by the
//           seconds held, release -> "handled"
//   advance {"seconds"} moves the virtual clock on; settle runs what is due
//   dump    -> "tree", the laid-out tree as text
//   audit   {"floatingBars"?: [identifiers]} -> "findings": each with "kind", "element", "frame", "reason" and
//           "lowered" (a control whose tap an outer control answers: told, not a fault)
//   png     {"path" [, "scale": 1...3]} writes the window as a PNG, once the remote pictures on their way
//           have arrived (a few seconds at most)
class Automation {
public:
  explicit Automation(TestHost& host) : host_(host) {}

  // The answer line (without its line break) to one command line.
  std::string answer(std::string_view line);
  // Answers every non-empty line of `in` on `out` until the input ends.
  void serve(std::istream& in, std::ostream& out);

private:
  TestHost& host_;
};

}  // namespace platform::ui
