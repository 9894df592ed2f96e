#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform::ui {

// The text of the focused field with its caret and selection, as the window's keys edit it. Positions count
// characters (extended grapheme clusters); the selection runs between `anchor` and `caret`, empty when they
// meet. Pure values: the host reads the field's text in, applies a key, and writes the text back.
struct FieldEditing {
  // What the last edit replaced: `length` characters from `location` (of the text before it).
  struct Change {
    std::size_t location = 0;
    std::size_t length = 0;
    std::string replacement;
  };

  std::string text;
  std::size_t caret = 0;
  std::size_t anchor = 0;
  std::optional<Change> lastChange;

  // The caret after the last character, nothing selected.
  static FieldEditing atEnd(std::string text);

  std::size_t selectionStart() const { return caret < anchor ? caret : anchor; }
  std::size_t selectionLength() const { return caret < anchor ? anchor - caret : caret - anchor; }
  bool hasSelection() const { return caret != anchor; }
  std::string selectedText() const;

  // Arrow keys: one character; Home and End: the whole text. `extend` (Shift held) keeps the anchor where it
  // is; without it a selection collapses (Left and Right to its start and end).
  void moveLeft(bool extend);
  void moveRight(bool extend);
  void moveHome(bool extend);
  void moveEnd(bool extend);
  void selectAll();

  // Replaces the selection (or inserts at the caret) and puts the caret after what went in.
  void insert(const std::string& typed);
  // Backspace and Delete: the selection, else the character before / after the caret.
  void deleteBackward();
  void deleteForward();
};

}  // namespace platform::ui
