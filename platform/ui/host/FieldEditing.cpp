/*
 * Edits a field's text by replacing one range of characters. With nothing selected, the deletes
 * first select the character beside the caret, then call insert with an empty text, so every edit
 * records its range in one place. The moves change only caret and anchor, which meet again unless
 * the selection is extended.
 */
#include "platform/ui/host/FieldEditing.h"

#include <algorithm>

#include "platform/foundation/Text.h"

namespace platform::ui {

namespace {
namespace editingText = platform::foundation::text;

std::size_t editedLength(const std::string& value) { return editingText::characterCount(value); }
}  // namespace

FieldEditing FieldEditing::atEnd(std::string value) {
  FieldEditing editing;
  editing.text = std::move(value);
  editing.caret = editing.anchor = editedLength(editing.text);
  return editing;
}

std::string FieldEditing::selectedText() const {
  return editingText::substring(text, selectionStart(), selectionLength());
}

void FieldEditing::moveLeft(bool extend) {
  if (!extend && hasSelection()) {
    caret = anchor = selectionStart();
    return;
  }
  if (caret > 0) --caret;
  if (!extend) anchor = caret;
}

void FieldEditing::moveRight(bool extend) {
  if (!extend && hasSelection()) {
    caret = anchor = selectionStart() + selectionLength();
    return;
  }
  if (caret < editedLength(text)) ++caret;
  if (!extend) anchor = caret;
}

void FieldEditing::moveHome(bool extend) {
  caret = 0;
  if (!extend) anchor = caret;
}

void FieldEditing::moveEnd(bool extend) {
  caret = editedLength(text);
  if (!extend) anchor = caret;
}

void FieldEditing::selectAll() {
  anchor = 0;
  caret = editedLength(text);
}

void FieldEditing::insert(const std::string& typed) {
  const std::string before = editingText::prefix(text, selectionStart());
  const std::string after = editingText::substring(text, selectionStart() + selectionLength(), editedLength(text));
  // Taken while caret and anchor still mark the old range; the reset below would lose it.
  lastChange = Change{selectionStart(), selectionLength(), typed};
  text = before + typed + after;
  // Counted in the new text: what was typed may join the character before it (a combining accent).
  caret = anchor = std::min(editedLength(before + typed), editedLength(text));
}

void FieldEditing::deleteBackward() {
  if (!hasSelection()) {
    if (caret == 0) return;
    // Selects the character before the caret: from caret 3, anchor 3 and caret 2 make insert
    // replace one character at 2.
    anchor = caret;
    --caret;
  }
  insert("");
}

void FieldEditing::deleteForward() {
  if (!hasSelection()) {
    // At the end nothing is replaced, and lastChange still holds the earlier edit.
    if (caret >= editedLength(text)) return;
    anchor = caret + 1;
  }
  insert("");
}

}  // namespace platform::ui
