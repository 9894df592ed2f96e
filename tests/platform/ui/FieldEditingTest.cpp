/*
 * Checks a text field's editing model without any view or host: each case starts from a string
 * with the caret at its end, runs a chain of key actions on it and compares the outcome. The first
 * table looks at text, caret and selection together, drawn as one string by show(). The second
 * looks at the recorded change instead, since two edits can leave the same text yet replace
 * different ranges.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/ui/host/FieldEditing.h"

namespace platform::ui {
namespace field_editing_test {

using Keys = std::function<void(FieldEditing&)>;

// The text with the caret as "|" and the selection in "[" "]".
std::string show(const FieldEditing& e) {
  // Caret and selection offsets index this list, so an emoji made of several code points moves the
  // markers by one. Indexing the bytes of the text would put them in the middle of a character.
  const auto characters = platform::foundation::text::characters(e.text);
  const std::size_t start = e.selectionStart(), end = start + e.selectionLength();
  std::string out;
  // Runs one step past the last character so that a caret or a selection end after it is still
  // drawn. Within a position the order is "[", caret, "]", which keeps the caret inside the
  // brackets: "abc" with 1 to 3 selected and the caret at 1 gives "a[|bc]".
  for (std::size_t p = 0; p <= characters.size(); ++p) {
    if (e.hasSelection() && p == start) out += "[";
    if (p == e.caret) out += "|";
    if (e.hasSelection() && p == end) out += "]";
    if (p < characters.size()) out += characters[p];
  }
  return out;
}

TEST(FieldEditing, KeysMoveTheCaretSelectAndEditByCharacter) {
  struct Case {
    const char* name;
    const char* text;
    Keys keys;
    const char* expected;
  };
  const Case cases[] = {
      {"starts at the end", "abc", [](FieldEditing&) {}, "abc|"},
      {"left then type inserts", "abc", [](FieldEditing& e) { e.moveLeft(false), e.insert("X"); }, "abX|c"},
      {"left stops at the start", "ab",
       [](FieldEditing& e) { e.moveLeft(false), e.moveLeft(false), e.moveLeft(false); }, "|ab"},
      {"right stops at the end", "ab", [](FieldEditing& e) { e.moveRight(false); }, "ab|"},
      {"home and end", "abc", [](FieldEditing& e) { e.moveHome(false), e.insert(">"), e.moveEnd(false); }, ">abc|"},
      {"shift+left selects backwards", "abc", [](FieldEditing& e) { e.moveLeft(true), e.moveLeft(true); }, "a[|bc]"},
      {"shift+home selects to the start", "abc", [](FieldEditing& e) { e.moveLeft(false), e.moveHome(true); },
       "[|ab]c"},
      {"left collapses a selection to its start", "abc", [](FieldEditing& e) { e.selectAll(), e.moveLeft(false); },
       "|abc"},
      {"right collapses a selection to its end", "abc",
       [](FieldEditing& e) { e.moveHome(false), e.moveRight(true), e.moveRight(false); }, "a|bc"},
      {"typing replaces the selection", "abc",
       [](FieldEditing& e) { e.moveLeft(true), e.moveLeft(true), e.insert("Z"); }, "aZ|"},
      {"backspace removes the character before", "abc", [](FieldEditing& e) { e.moveLeft(false), e.deleteBackward(); },
       "a|c"},
      {"backspace at the start does nothing", "ab", [](FieldEditing& e) { e.moveHome(false), e.deleteBackward(); },
       "|ab"},
      {"delete removes the character after", "abc", [](FieldEditing& e) { e.moveHome(false), e.deleteForward(); },
       "|bc"},
      {"delete at the end does nothing", "ab", [](FieldEditing& e) { e.deleteForward(); }, "ab|"},
      {"delete removes a selection", "abcd",
       [](FieldEditing& e) {
         // From "|abcd" the caret steps to 1, then two selecting moves cover 1 to 3, so "bc" goes
         // and the caret ends at 1.
         e.moveHome(false), e.moveRight(false), e.moveRight(true), e.moveRight(true), e.deleteForward();
       },
       "a|d"},
      {"select all then type", "old", [](FieldEditing& e) { e.selectAll(), e.insert("new"); }, "new|"},
      {"a character is a grapheme cluster", "Zoë👍🏽",
       [](FieldEditing& e) { e.moveLeft(false), e.deleteBackward(); }, "Zo|👍🏽"},
      {"a combining accent joins the character before", "e",
       [](FieldEditing& e) { e.insert("\u0301"), e.moveLeft(false); }, "|e\u0301"},
  };
  for (const auto& c : cases) {
    FieldEditing editing = FieldEditing::atEnd(c.text);
    c.keys(editing);
    EXPECT_EQ(show(editing), c.expected) << c.name;
  }
}

TEST(FieldEditing, EachEditNamesTheRangeItReplaced) {
  struct Case {
    const char* name;
    Keys keys;
    FieldEditing::Change expected;
  };
  // Each expected change is location, length, replacement, measured in the text before the edit.
  // In the last case two selecting moves go from 3 back to 1, so "Z" replaces 2 characters at 1.
  const Case cases[] = {
      {"typing at the caret", [](FieldEditing& e) { e.moveLeft(false), e.insert("X"); }, {2, 0, "X"}},
      {"backspace", [](FieldEditing& e) { e.deleteBackward(); }, {2, 1, ""}},
      {"delete", [](FieldEditing& e) { e.moveHome(false), e.deleteForward(); }, {0, 1, ""}},
      {"over a selection", [](FieldEditing& e) { e.moveLeft(true), e.moveLeft(true), e.insert("Z"); }, {1, 2, "Z"}},
  };
  for (const auto& c : cases) {
    FieldEditing editing = FieldEditing::atEnd("abc");
    c.keys(editing);
    // Stops the test here when no change was recorded, as the lines below dereference it.
    ASSERT_TRUE(editing.lastChange) << c.name;
    EXPECT_EQ(editing.lastChange->location, c.expected.location) << c.name;
    EXPECT_EQ(editing.lastChange->length, c.expected.length) << c.name;
    EXPECT_EQ(editing.lastChange->replacement, c.expected.replacement) << c.name;
  }
}

}  // namespace field_editing_test
}  // namespace platform::ui
