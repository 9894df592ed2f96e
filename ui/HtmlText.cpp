/*
 * Turns HTML into styled text runs. The entry point checks the input, has libxml2 parse it and
 * passes the tree to readDocument, which visits the nodes in document order and derives each
 * element's style from its parent's. Text then goes through RunBuilder, which collapses white
 * space, places line breaks and joins neighbouring runs of equal look. Runs own copies of their
 * text, so the parsed document can be freed as soon as the walk is over.
 */
#include "ui/HtmlText.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Text.h"

namespace yumbora {
namespace {

using platform::ui::AttributedText;
using platform::ui::Color;
using platform::ui::Font;
using platform::ui::FontWeight;
using platform::ui::TextRun;

constexpr double kDefaultFontSize = 12;
// Links read underlined in the browsers' link blue unless their markup gives a colour.
const Color kLinkColor = Color::hex(0x0000ee);

// The formatting in force at one point of the tree. It is passed by value, so an element's changes
// reach its descendants but not its siblings. An empty optional means that no markup has set that
// property.
struct Style {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  bool preformatted = false;
  std::optional<double> size{};
  std::optional<std::string> face{};
  std::optional<Color> color{};
  std::optional<std::string> link{};

  // Without bold, italic, size or face there is no font at all, and colour or underline alone does
  // not create one. Bold text with no size gets the 12-point system font in bold.
  std::optional<Font> font() const {
    if (!bold && !italic && !size && !face) return std::nullopt;
    Font f =
        face ? Font::custom(*face, size.value_or(kDefaultFontSize)) : Font::system(size.value_or(kDefaultFontSize));
    if (bold) f.weight = FontWeight::Bold;
    f.italic = italic;
    return f;
  }
};

std::string lower(std::string_view s) {
  std::string out(s);
  // The parameter is unsigned char because tolower is undefined for negative values, which the
  // bytes of non-ASCII UTF-8 can be in a plain char.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string trimmed(std::string_view s) {
  const auto begin = s.find_first_not_of(" \t\r\n\f");
  if (begin == std::string_view::npos) return {};
  const auto end = s.find_last_not_of(" \t\r\n\f");
  return std::string(s.substr(begin, end - begin + 1));
}

bool isHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Accepts the names listed below, #rgb, #rrggbb and rgb(r, g, b), in either case. Anything else
// gives no value, and the callers then keep the colour they had.
std::optional<Color> parseColor(std::string_view text) {
  const std::string value = lower(trimmed(text));
  static const std::vector<std::pair<std::string, std::uint32_t>> named = {
      {"black", 0x000000}, {"white", 0xffffff}, {"red", 0xff0000},    {"green", 0x008000},  {"blue", 0x0000ff},
      {"gray", 0x808080},  {"grey", 0x808080},  {"yellow", 0xffff00}, {"orange", 0xffa500}, {"purple", 0x800080}};
  for (const auto& [name, rgb] : named) {
    if (value == name) return Color::hex(rgb);
  }
  if (value.size() > 1 && value[0] == '#') {
    const std::string digits = value.substr(1);
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); })) {
      return std::nullopt;
    }
    if (digits.size() == 6) return Color::hex(static_cast<std::uint32_t>(std::strtoul(digits.c_str(), nullptr, 16)));
    if (digits.size() == 3) {
      std::string wide;
      // Each digit of the short form is doubled, so #f80 becomes ff8800.
      for (char c : digits) wide += std::string(2, c);
      return Color::hex(static_cast<std::uint32_t>(std::strtoul(wide.c_str(), nullptr, 16)));
    }
    return std::nullopt;
  }
  if (value.rfind("rgb(", 0) == 0 && value.back() == ')') {
    double parts[3];
    // The 5 counts the four characters of the prefix and the closing bracket: the ten characters
    // of "rgb(1,2,3)" leave the five of "1,2,3".
    std::string inner = value.substr(4, value.size() - 5);
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
      const auto comma = inner.find(',', at);
      // The first two parts must end at a comma and the third must not, so two or four numbers are
      // rejected.
      if ((i < 2) != (comma != std::string::npos)) return std::nullopt;
      const std::string piece = trimmed(inner.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
      char* end = nullptr;
      parts[i] = std::strtod(piece.c_str(), &end);
      // Parsing has to use up the whole piece, so "50%" fails at its percent sign.
      if (piece.empty() || *end != '\0' || parts[i] < 0 || parts[i] > 255) return std::nullopt;
      at = comma + 1;
    }
    return Color::rgb(parts[0] / 255, parts[1] / 255, parts[2] / 255);
  }
  return std::nullopt;
}

std::optional<double> parseFontSize(std::string_view text) {
  const std::string value = lower(trimmed(text));
  char* end = nullptr;
  const double number = std::strtod(value.c_str(), &end);
  // The range is tested in the positive and then negated, so that NaN, which fails every
  // comparison, is rejected too.
  if (end == value.c_str() || !(number > 0 && number <= 1000)) return std::nullopt;
  const std::string unit = trimmed(end);
  // A bare number, px and pt all count one to one: "14px" gives 14, while "1.5em" gives no value.
  if (unit.empty() || unit == "px" || unit == "pt") return number;
  return std::nullopt;
}

std::optional<std::string> attribute(xmlNode* node, const char* name) {
  // xmlGetProp returns an allocated copy that the caller must release, hence the copy into a
  // string before xmlFree. A missing attribute gives no value, an empty one an empty string.
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return std::nullopt;
  std::string out(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return out;
}

// The declarations of a style attribute that change how text looks.
void applyInlineStyle(const std::string& declarations, Style& style) {
  // Declarations apply in order, so "color:red;color:blue" ends up blue. Pieces without a colon
  // are ignored.
  for (const auto& declaration : platform::foundation::text::split(declarations, ";")) {
    const auto colon = declaration.find(':');
    if (colon == std::string::npos) continue;
    const std::string property = lower(trimmed(declaration.substr(0, colon)));
    const std::string value = trimmed(declaration.substr(colon + 1));
    const std::string lowered = lower(value);
    if (property == "color") {
      if (auto c = parseColor(value)) style.color = c;
    } else if (property == "font-weight") {
      // atoi yields 0 for words, so "normal" switches off inherited bold; 700 counts as bold and
      // 500 does not.
      const int numeric = std::atoi(lowered.c_str());
      style.bold = lowered == "bold" || lowered == "bolder" || numeric >= 600;
    } else if (property == "font-style") {
      style.italic = lowered == "italic" || lowered == "oblique";
    } else if (property == "font-size") {
      if (auto s = parseFontSize(value)) style.size = s;
    } else if (property == "font-family") {
      // Only the first family of the list is used, without its quotes: 'Open Sans', serif gives
      // Open Sans.
      std::string first = trimmed(value.substr(0, value.find(',')));
      first.erase(std::remove(first.begin(), first.end(), '"'), first.end());
      first.erase(std::remove(first.begin(), first.end(), '\''), first.end());
      if (!first.empty()) style.face = first;
    } else if (property == "text-decoration" || property == "text-decoration-line") {
      if (lowered.find("underline") != std::string::npos) style.underline = true;
      if (lowered.find("line-through") != std::string::npos) style.strikethrough = true;
    }
  }
}

// The walk does not descend into these elements, so their whole content is left out of the text.
bool isSkipped(const std::string& tag) {
  return tag == "script" || tag == "style" || tag == "head" || tag == "title" || tag == "noscript" ||
         tag == "template" || tag == "iframe" || tag == "object";
}

// These elements start and end on a line boundary. Table cells are not among them, so the cells of
// a row share one line.
bool isBlock(const std::string& tag) {
  static const char* const blocks[] = {"p",   "div",     "h1",      "h2",     "h3",     "h4",    "h5",
                                       "h6",  "li",      "ul",      "ol",     "tr",     "table", "blockquote",
                                       "pre", "section", "article", "header", "footer", "dl",    "dt",
                                       "dd",  "hr",      "address", "figure"};
  return std::any_of(std::begin(blocks), std::end(blocks), [&](const char* b) { return tag == b; });
}

// The style passed in is the parent's. Tag defaults are applied first and the style attribute
// last, so a link with an inline colour of red is red rather than link blue.
Style styled(const std::string& tag, xmlNode* node, Style style) {
  static const double headingSizes[] = {24, 18, 14, 12, 10, 8};
  if (tag == "b" || tag == "strong" || tag == "th") style.bold = true;
  if (tag == "i" || tag == "em" || tag == "cite" || tag == "var") style.italic = true;
  if (tag == "u" || tag == "ins") style.underline = true;
  if (tag == "s" || tag == "strike" || tag == "del") style.strikethrough = true;
  if (tag == "pre") style.preformatted = true;
  if (tag == "a") {
    // An anchor with a missing or blank href changes nothing and reads as the text around it.
    if (auto href = attribute(node, "href"); href && !trimmed(*href).empty()) {
      style.link = trimmed(*href);
      style.underline = true;
      style.color = kLinkColor;
    }
  }
  if (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6') {
    style.bold = true;
    // The heading digit gives the index: h1 takes entry 0, which is 24, and h6 takes entry 5,
    // which is 8.
    style.size = headingSizes[tag[1] - '1'];
  }
  if (tag == "font") {
    if (auto c = attribute(node, "color")) {
      if (auto parsed = parseColor(*c)) style.color = parsed;
    }
    if (auto face = attribute(node, "face")) {
      const std::string first = trimmed(face->substr(0, face->find(',')));
      if (!first.empty()) style.face = first;
    }
  }
  if (auto inline_ = attribute(node, "style")) applyInlineStyle(*inline_, style);
  return style;
}

// Collects runs, merging neighbours that look alike and collapsing white space.
class RunBuilder {
public:
  void text(std::string_view content, const Style& style) {
    // No space can be pending here: pre and the list bullet both follow a block boundary, which
    // clears it.
    if (style.preformatted) {
      emit(content, style);
      return;
    }
    for (std::size_t i = 0; i < content.size();) {
      if (isHtmlSpace(content[i])) {
        // White space is only remembered, and written once a word follows. A run of spaces and
        // newlines thus becomes one space, and none is left at the start of a line.
        if (!atLineStart()) pendingSpace_ = style;
        ++i;
        continue;
      }
      const auto next = std::find_if(content.begin() + i, content.end(), isHtmlSpace) - content.begin();
      flushSpace();
      emit(content.substr(i, next - i), style);
      i = next;
    }
  }

  // Dropping the pending space keeps blanks off the end of the line. Each call adds a newline, so
  // two br elements in a row leave an empty line.
  void lineBreak(const Style& style) {
    pendingSpace_.reset();
    emit("\n", style);
  }

  // A newline is added only if the current line has text, so nested or empty blocks do not pile up
  // blank lines: two paragraphs a and b give "a\nb".
  void blockBoundary(const Style& style) {
    if (!atLineStart()) lineBreak(style);
    pendingSpace_.reset();
  }

  // The last block's closing boundary leaves a newline behind. Trailing newlines are stripped, and
  // a run emptied that way is removed so that the one before it can be stripped as well.
  AttributedText finish() {
    while (!runs_.empty()) {
      auto& last = runs_.back().text;
      while (!last.empty() && last.back() == '\n') last.pop_back();
      if (!last.empty()) break;
      runs_.pop_back();
    }
    return AttributedText(std::move(runs_));
  }

private:
  // Calling back() on the text needs a non-empty run, which emit guarantees by refusing empty
  // content.
  bool atLineStart() const { return runs_.empty() || runs_.back().text.back() == '\n'; }

  void flushSpace() {
    if (!pendingSpace_) return;
    // The style is copied out before the reset, which destroys the stored one, and emit still
    // needs it.
    const Style space = *pendingSpace_;
    pendingSpace_.reset();
    emit(" ", space);
  }

  void emit(std::string_view content, const Style& style) {
    if (content.empty()) return;
    TextRun run{.text = std::string(content),
                .font = style.font(),
                .color = style.color,
                .underline = style.underline,
                .strikethrough = style.strikethrough,
                .link = style.link};
    if (!runs_.empty()) {
      auto& last = runs_.back();
      // Runs join only if everything but their text is equal, so "a <b>b</b>" stays two runs.
      if (last.font == run.font && last.color == run.color && last.underline == run.underline &&
          last.strikethrough == run.strikethrough && last.link == run.link) {
        last.text += run.text;
        return;
      }
    }
    runs_.push_back(std::move(run));
  }

  std::vector<TextRun> runs_;
  std::optional<Style> pendingSpace_;
};

struct DocumentDeleter {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Walks the tree without recursion, so deeply nested markup cannot exhaust the stack.
AttributedText readDocument(xmlDoc* doc) {
  // One pending step of the walk. A closing frame stands for the end of a block and holds the
  // parent's style, so the newline it may add looks like the surrounding text.
  struct Frame {
    xmlNode* node;
    Style style;
    bool closing;
  };
  RunBuilder builder;
  xmlNode* root = xmlDocGetRootElement(doc);
  std::vector<Frame> stack;
  if (root) stack.push_back({root, Style{}, false});
  while (!stack.empty()) {
    // The frame is copied before the pop, because the pushes further down reuse the stack's
    // storage.
    Frame frame = stack.back();
    stack.pop_back();
    xmlNode* node = frame.node;
    if (frame.closing) {
      builder.blockBoundary(frame.style);
      continue;
    }
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      if (node->content) builder.text(reinterpret_cast<const char*>(node->content), frame.style);
      continue;
    }
    if (node->type != XML_ELEMENT_NODE) continue;
    const std::string tag = lower(reinterpret_cast<const char*>(node->name));
    if (isSkipped(tag)) continue;
    const Style style = styled(tag, node, frame.style);
    if (tag == "br") {
      builder.lineBreak(style);
      continue;
    }
    if (isBlock(tag)) {
      builder.blockBoundary(style);
      // Pushed before the children, the closing frame is popped only after all of them and their
      // descendants are done.
      stack.push_back({node, frame.style, true});
      // The bullet takes a fresh style, so it is neither bold nor linked with its item, and being
      // preformatted it keeps its space.
      if (tag == "li") builder.text("\u2022 ", Style{.preformatted = true});
    }
    std::vector<xmlNode*> children;
    for (xmlNode* child = node->children; child; child = child->next) children.push_back(child);
    // The stack hands back the last frame pushed, so children go on in reverse to be read in
    // document order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, style, false});
  }
  return builder.finish();
}

}  // namespace

std::optional<AttributedText> htmlToAttributedString(std::string_view html) {
  // The parser takes its length as an int, so longer input is turned down before the cast below
  // could overflow.
  if (!platform::foundation::text::isValidUTF8(html) || html.size() > INT_MAX) return std::nullopt;
  // Empty input is a success with no runs, unlike the missing value that reports a failure.
  if (html.empty()) return AttributedText(std::vector<TextRun>{});
  // The encoding is stated because the bytes were just checked as UTF-8. The options keep the
  // parser off the network and stop it from printing errors and warnings.
  std::unique_ptr<xmlDoc, DocumentDeleter> doc(
      htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                     HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING));
  if (!doc) return std::nullopt;
  AttributedText text = readDocument(doc.get());
  // Only the first run is examined: if it has no font, the 12-point system font is set on the
  // whole text.
  if (!text.runs.empty() && !text.runs.front().font)
    text = applyingFont(std::move(text), Font::system(kDefaultFontSize));
  return text;
}

// Each run's font is replaced outright, including size, weight and slant; colours, underlines and
// links stay.
AttributedText applyingFont(AttributedText text, const Font& font) {
  for (auto& run : text.runs) run.font = font;
  return text;
}

}  // namespace yumbora
