#include "platform/ui/uikit/FirstResponder.h"

#include <memory>

#include "platform/ui/uikit/TextField.h"
#include "platform/ui/uikit/TextView.h"

namespace platform::ui::uikit {

namespace {
// Main thread only. Held weakly: an input that goes away takes the focus with it.
std::weak_ptr<View>& current() {
  static std::weak_ptr<View> input;
  return input;
}

void resign(View& input) {
  if (auto* field = dynamic_cast<TextField*>(&input)) field->resignFirstResponder();
  if (auto* text = dynamic_cast<TextView*>(&input)) text->resignFirstResponder();
}
}  // namespace

View* firstResponder() { return current().lock().get(); }

void noteFirstResponder(View& input) {
  auto previous = current().lock();
  if (previous.get() == &input) return;
  // An input not held by a shared pointer can't be tracked safely; it edits but is not the window's focus.
  current() = input.weak_from_this();
  if (previous) resign(*previous);
}

void noteResigned(View& input) {
  if (current().lock().get() == &input) current().reset();
}

void resignCurrentFirstResponder() {
  if (auto input = current().lock()) resign(*input);
  current().reset();
}

}  // namespace platform::ui::uikit
