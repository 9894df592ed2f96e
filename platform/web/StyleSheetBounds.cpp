#include "platform/web/StyleSheetBounds.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace platform::web {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool isNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Where the string starting at `at` (on its quote) ends, past its closing quote; nothing when a line or the text
// ends first.
std::optional<std::size_t> endOfString(std::string_view text, std::size_t at) {
  const char quote = text[at];
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
      continue;
    }
    if (text[i] == '\n') return std::nullopt;
    if (text[i] == quote) return i + 1;
  }
  return std::nullopt;
}

// Hands each character of `text` from `at` on to `stop`, passing over escapes and strings, until `stop` says so;
// where it stopped, or the end of the text.
template <class Stop>
std::size_t walkOutsideStrings(std::string_view text, std::size_t at, Stop stop) {
  for (std::size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      ++i;
    } else if (c == '"' || c == '\'') {
      i = endOfString(text, i).value_or(text.size()) - 1;
    } else if (stop(c)) {
      return i;
    }
  }
  return text.size();
}

std::string withoutComments(std::string_view css) {
  std::string out;
  out.reserve(css.size());
  for (std::size_t i = 0; i < css.size();) {
    if (css[i] == '"' || css[i] == '\'') {
      const std::size_t end = endOfString(css, i).value_or(css.size());
      out.append(css.substr(i, end - i));
      i = end;
    } else if (css.compare(i, 2, "/*") == 0) {
      const std::size_t end = css.find("*/", i + 2);
      i = end == std::string_view::npos ? css.size() : end + 2;
      out += ' ';
    } else {
      out += css[i++];
    }
  }
  return out;
}

// Text a rule may be written with: no brace or comment mark that another parser could take for structure, no
// unfinished string and nothing that could end the style element.
bool safeToWrite(std::string_view text) {
  if (text.find_first_of("{}<") != std::string_view::npos) return false;
  if (text.find("/*") != std::string_view::npos || text.find("*/") != std::string_view::npos) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\')
      ++i;
    else if (text[i] == '"' || text[i] == '\'') {
      auto end = endOfString(text, i);
      if (!end) return false;
      i = *end - 1;
    }
  }
  return true;
}

std::size_t occurrences(const std::string& text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

// A compound's tag (empty for any) and the class or id it names first, if it begins with one.
void readCompound(std::string_view compound, std::string& tag, std::string& className, std::string& id) {
  std::size_t at = 0;
  if (!compound.empty() && compound[0] == '*') {
    at = 1;
  } else {
    while (at < compound.size() && isNameCharacter(compound[at])) ++at;
    tag = asciiLowercase(compound.substr(0, at));
  }
  if (at < compound.size() && (compound[at] == '.' || compound[at] == '#')) {
    std::size_t end = at + 1;
    while (end < compound.size() && isNameCharacter(compound[end])) ++end;
    (compound[at] == '.' ? className : id) = asciiLowercase(compound.substr(at + 1, end - at - 1));
  }
}

// The shape of one selector of a list, or nothing when it is past the caps or empty.
std::optional<SelectorShape> shapeOf(std::string_view selector, const yumbora::config::PageCaps& caps) {
  selector = trimmed(selector);
  if (selector.empty() || selector.size() > caps.maximumSelectorBytes) return std::nullopt;
  SelectorShape shape;
  int parentheses = 0, brackets = 0, deepest = 0;
  std::size_t subjectStart = 0, firstEnd = selector.size();
  bool pendingSpace = false, sawCompound = false;
  char pendingCombinator = 0;
  for (std::size_t i = 0; i < selector.size(); ++i) {
    const char c = selector[i];
    if (parentheses == 0 && brackets == 0) {
      if (isSpace(c)) {
        pendingSpace = true;
        continue;
      }
      if (c == '>' || c == '+' || c == '~') {
        if (pendingCombinator || !sawCompound) return std::nullopt;
        pendingCombinator = c;
        continue;
      }
      if (sawCompound && (pendingCombinator || pendingSpace)) {
        if (shape.parts == 1) {
          firstEnd = i;
          shape.subjectInsideFirst = pendingCombinator == 0 || pendingCombinator == '>';
        }
        ++shape.parts;
        if (pendingCombinator == '~') ++shape.siblingCombinators;
        if (!pendingCombinator) ++shape.descendantCombinators;
        subjectStart = i;
      }
      pendingSpace = false;
      pendingCombinator = 0;
      sawCompound = true;
      if (c == ':' && (i + 1 >= selector.size() || selector[i + 1] != ':') && (i == 0 || selector[i - 1] != ':'))
        shape.pseudoClass = true;
    }
    if (c == '\\') {
      ++i;
    } else if (c == '"' || c == '\'') {
      auto end = endOfString(selector, i);
      if (!end) return std::nullopt;
      i = *end - 1;
    } else if (c == '(') {
      deepest = std::max(deepest, ++parentheses);
    } else if (c == '[') {
      ++brackets;
    } else if ((c == ')' && --parentheses < 0) || (c == ']' && --brackets < 0)) {
      return std::nullopt;
    }
  }
  if (parentheses != 0 || brackets != 0 || pendingCombinator) return std::nullopt;
  if (deepest > caps.maximumSelectorNesting || shape.parts > caps.maximumSelectorParts) return std::nullopt;

  const std::string lower = asciiLowercase(selector);
  for (std::string_view counting : {"nth-", "last-child", "only-child", "of-type"})
    shape.siblingCounts += occurrences(lower, counting);
  readCompound(trimmed(selector.substr(subjectStart)), shape.subjectTag, shape.subjectClass, shape.subjectId);
  if (shape.parts > 1)
    readCompound(trimmed(selector.substr(0, firstEnd)), shape.firstTag, shape.firstClass, shape.firstId);
  return shape;
}

// The selectors of a rule's prelude, or nothing when one of them cannot be kept (the whole rule goes then).
std::optional<std::vector<SelectorShape>> shapesOf(std::string_view prelude, const yumbora::config::PageCaps& caps) {
  std::vector<SelectorShape> shapes;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= prelude.size(); ++i) {
    if (i < prelude.size()) {
      const char c = prelude[i];
      if (c == '\\') {
        ++i;
        continue;
      }
      if (c == '"' || c == '\'') {
        auto end = endOfString(prelude, i);
        if (!end) return std::nullopt;
        i = *end - 1;
        continue;
      }
      if (c == '(' || c == '[') ++depth;
      if (c == ')' || c == ']') --depth;
      if (c != ',' || depth != 0) continue;
    }
    auto shape = shapeOf(prelude.substr(start, i - start), caps);
    if (!shape) return std::nullopt;
    shapes.push_back(std::move(*shape));
    start = i + 1;
  }
  return shapes;
}

struct Reader {
  const yumbora::config::PageCaps& caps;
  BoundedStyleSheet& sheet;

  // Where the prelude starting at `at` ends: on the '{' or ';' that ends it outside strings and brackets.
  std::size_t endOfPrelude(std::string_view text, std::size_t at) {
    int depth = 0;
    return walkOutsideStrings(text, at, [&](char c) {
      if (c == '(' || c == '[') ++depth;
      if ((c == ')' || c == ']') && depth > 0) --depth;
      return (c == '{' || c == ';') && depth == 0;
    });
  }

  // Where the block opened at `at` (on its '{') ends, past its '}'; nothing when it never closes.
  std::optional<std::size_t> endOfBlock(std::string_view text, std::size_t at) {
    int depth = 0;
    const std::size_t end = walkOutsideStrings(text, at, [&](char c) {
      if (c == '{') ++depth;
      return c == '}' && --depth == 0;
    });
    if (end >= text.size()) return std::nullopt;
    return end + 1;
  }

  // Reads the rules of `text`; @media blocks only where `inMedia` is false (one level, as the engine reads).
  std::string rules(std::string_view text, bool inMedia) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
      while (at < text.size() && (isSpace(text[at]) || text[at] == '}' || text[at] == ';')) ++at;
      if (at >= text.size()) break;
      const std::size_t preludeEnd = endOfPrelude(text, at);
      const std::string_view prelude = trimmed(text.substr(at, preludeEnd - at));
      if (preludeEnd >= text.size()) {
        ++sheet.droppedRules;
        break;
      }
      if (text[preludeEnd] == ';') {
        // A statement: an at-rule such as @import or @charset, which the page has no use for, or garbage.
        ++sheet.droppedRules;
        at = preludeEnd + 1;
        continue;
      }
      const auto blockEnd = endOfBlock(text, preludeEnd);
      const bool closed = blockEnd.has_value();
      const std::string_view block =
          text.substr(preludeEnd + 1, closed ? *blockEnd - preludeEnd - 2 : text.size() - preludeEnd - 1);
      at = blockEnd.value_or(text.size());
      if (prelude.starts_with("@")) {
        const bool media =
            asciiLowercase(prelude.substr(0, 6)) == "@media" && (prelude.size() == 6 || !isNameCharacter(prelude[6]));
        if (media && !inMedia && closed && safeToWrite(prelude) && prelude.size() <= caps.maximumSelectorBytes)
          out += std::string(prelude) + " {\n" + rules(block, true) + "}\n";
        else
          ++sheet.droppedRules;
        continue;
      }
      auto shapes = closed && safeToWrite(prelude) && safeToWrite(block) ? shapesOf(prelude, caps) : std::nullopt;
      if (!shapes) {
        ++sheet.droppedRules;
        continue;
      }
      for (auto& shape : *shapes) sheet.selectors.push_back(std::move(shape));
      out += std::string(prelude) + " {" + std::string(block) + "}\n";
    }
    return out;
  }
};

}  // namespace

std::string asciiLowercase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

BoundedStyleSheet boundStyleSheet(std::string_view css, const yumbora::config::PageCaps& caps) {
  BoundedStyleSheet sheet;
  const std::string clean = withoutComments(css);
  Reader reader{caps, sheet};
  sheet.text = reader.rules(clean, false);
  return sheet;
}

}  // namespace platform::web
