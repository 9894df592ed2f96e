/*
 * Rewrites a page as a smaller tree in one pass of libxml2's push parser, and works out what
 * styling it would cost. The parser's callbacks feed a Writer, which copies kept elements to the
 * output, skips those over the caps with their content, and records the shape of the tree as
 * elements open and close. Style text is held back until its element ends, then bounded as a whole
 * sheet. Only after the last chunk are the selectors weighed against the shape, and the page is
 * either handed over or refused.
 */
#include "platform/web/HtmlBounds.h"

#include <libxml/HTMLparser.h>

#include "platform/web/DefaultStyleSheet.h"
#include "platform/web/StyleSheetBounds.h"
#include "platform/web/StyleWork.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>

namespace platform::web {

namespace {

// Elements that never have content or an end tag: an end tag written for one would be read as another.
bool isVoidElement(std::string_view name) {
  static constexpr std::array<std::string_view, 14> kVoid{"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                                          "input", "link", "meta", "param", "source", "track", "wbr"};
  // The comparison is exact, which works because libxml2's HTML parser gives element names in
  // lower case.
  return std::find(kVoid.begin(), kVoid.end(), name) != kVoid.end();
}

// libxml2 hands over text with its entities decoded, so they must be encoded again: otherwise
// "&lt;b&gt;" in the page would come out as a tag. Quotes matter only inside the double-quoted
// attributes written by start.
void appendEscaped(std::string& out, std::string_view text, bool inAttribute) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        if (inAttribute) {
          out += "&quot;";
          break;
        }
        [[fallthrough]];
      default:
        out += c;
    }
  }
}

// An attribute without a value arrives as null and is written as an empty one: disabled becomes
// disabled="".
std::string_view textOf(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// The state shared by the callbacks. Depth counts dropped elements too, while open and children
// follow the kept ones; children holds one entry more than open, for the top level, so its back is
// the count for the current parent.
struct Writer {
  HtmlBounds bounds;
  std::string out;
  int depth = 0;
  std::size_t elements = 0;
  // The depth of the outermost element being dropped; INT_MAX while nothing is.
  int droppingFrom = INT_MAX;
  PageShape shape;
  // The elements kept under each open element so far.
  std::vector<double> children{0};
  // Each open element kept: its tag, classes and id, and the elements kept before it.
  struct Open {
    // Copies, since the parser's strings need not outlive the callback.
    std::string tag, classes, id;
    std::size_t elementsBefore;
  };
  std::vector<Open> open;
  std::vector<SelectorShape> selectors;
  // The text of the style element being read, written once it ends.
  std::optional<std::string> styleText;

  bool dropping() const { return depth >= droppingFrom; }

  static void start(void* context, const xmlChar* name, const xmlChar** attributes) {
    auto& writer = *static_cast<Writer*>(context);
    ++writer.depth;
    if (writer.dropping()) return;
    // With a maximum depth of 3, an element at depth 4 sets droppingFrom to 4, and all inside it
    // is skipped until its own end. Past the element cap each further element is dropped this way,
    // while text directly in elements already open is still kept.
    if (writer.depth > writer.bounds.maximumDepth || writer.elements >= writer.bounds.maximumElements) {
      writer.droppingFrom = writer.depth;
      return;
    }
    ++writer.elements;
    writer.out += '<';
    writer.out += textOf(name);
    std::string_view classes, id;
    for (auto* attribute = attributes; attribute && attribute[0]; attribute += 2) {
      if (textOf(attribute[0]) == "class") classes = textOf(attribute[1]);
      if (textOf(attribute[0]) == "id") id = textOf(attribute[1]);
    }
    writer.shape.addElement(textOf(name), writer.depth, classes, id);
    // The count already includes this element, so closing it gives its descendants alone: opened
    // as the third, with 5 kept by its end, it has 5 - 3 = 2.
    writer.open.push_back({std::string(textOf(name)), std::string(classes), std::string(id), writer.elements});
    // Counts this element in its parent's entry, then opens an entry for its own children.
    writer.shape.addSiblings(++writer.children.back());
    writer.children.push_back(0);
    if (textOf(name) == "style") writer.styleText.emplace();
    for (auto* attribute = attributes; attribute && attribute[0]; attribute += 2) {
      writer.out += ' ';
      writer.out += textOf(attribute[0]);
      writer.out += "=\"";
      appendEscaped(writer.out, textOf(attribute[1]), true);
      writer.out += '"';
    }
    writer.out += '>';
  }

  static void end(void* context, const xmlChar* name) {
    auto& writer = *static_cast<Writer*>(context);
    // The parser reports an end for void elements as well, so they leave both stacks here although
    // no end tag is written for them below.
    if (!writer.dropping() && !writer.open.empty()) {
      writer.children.pop_back();
      const auto& element = writer.open.back();
      writer.shape.closeElement(element.tag, element.classes, element.id,
                                double(writer.elements - element.elementsBefore));
      writer.open.pop_back();
    }
    if (!writer.dropping() && writer.styleText && textOf(name) == "style") {
      auto sheet = boundStyleSheet(*writer.styleText, writer.bounds);
      writer.out += sheet.text;
      writer.selectors.insert(writer.selectors.end(), sheet.selectors.begin(), sheet.selectors.end());
      writer.styleText.reset();
    }
    if (!writer.dropping() && !isVoidElement(textOf(name))) {
      writer.out += "</";
      writer.out += textOf(name);
      writer.out += '>';
    }
    // Comes after the tests above, so the dropped element's own end is skipped too, and before the
    // depth falls, or the match would be missed.
    if (writer.depth == writer.droppingFrom) writer.droppingFrom = INT_MAX;
    --writer.depth;
  }

  static void characters(void* context, const xmlChar* text, int length) {
    auto& writer = *static_cast<Writer*>(context);
    if (writer.dropping() || length <= 0) return;
    if (writer.styleText)
      return (void)writer.styleText->append(reinterpret_cast<const char*>(text), std::size_t(length));
    appendEscaped(writer.out, std::string_view(reinterpret_cast<const char*>(text), std::size_t(length)), false);
  }

  // The content of a script or a style element, which is not markup and is written as it came.
  static void rawText(void* context, const xmlChar* text, int length) {
    auto& writer = *static_cast<Writer*>(context);
    if (writer.dropping() || length <= 0) return;
    // The text may come in several pieces; it is gathered so that the sheet is bounded as a whole.
    if (writer.styleText)
      return (void)writer.styleText->append(reinterpret_cast<const char*>(text), std::size_t(length));
    writer.out.append(reinterpret_cast<const char*>(text), std::size_t(length));
  }

  static void quiet(void*, const char*, ...) {}
};

struct ContextDeleter {
  void operator()(htmlParserCtxt* context) const {
    // Freeing the parser context does not free a document it built.
    if (context->myDoc) xmlFreeDoc(context->myDoc);
    htmlFreeParserCtxt(context);
  }
};

// The app's own style sheet, matched on every page before the page's.
const std::vector<SelectorShape>& defaultSelectors() {
  static const std::vector<SelectorShape> selectors = boundStyleSheet(defaultStyleSheet()).selectors;
  return selectors;
}

}  // namespace

BoundedPage boundedPage(std::string_view html, const HtmlBounds& bounds) {
  Writer writer;
  writer.bounds = bounds;
  writer.out.reserve(html.size());
  htmlSAXHandler handler;
  // Callbacks left null are skipped by the parser, which is how comments and the doctype drop out.
  std::memset(&handler, 0, sizeof handler);
  handler.startElement = &Writer::start;
  handler.endElement = &Writer::end;
  handler.characters = &Writer::characters;
  // Blanks between tags are kept, as they can show as gaps between inline elements.
  handler.ignorableWhitespace = &Writer::characters;
  handler.cdataBlock = &Writer::rawText;
  handler.error = &Writer::quiet;
  handler.warning = &Writer::quiet;
  std::unique_ptr<htmlParserCtxt, ContextDeleter> context(
      htmlCreatePushParserCtxt(&handler, &writer, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8));
  // Without a parser the result is an empty page with no refusal.
  if (!context) return {};
  htmlCtxtUseOptions(context.get(), HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  // In pieces, since the parser takes an int length.
  constexpr std::size_t kPiece = 1 << 20;
  // A page of 2.5 MiB goes in as pieces of 1, 1 and 0.5 MiB.
  for (std::size_t at = 0; at < html.size(); at += kPiece) {
    const auto piece = std::min(kPiece, html.size() - at);
    htmlParseChunk(context.get(), html.data() + at, static_cast<int>(piece), 0);
  }
  // The final call makes the parser end the elements still open, which completes the shape and a
  // pending style sheet; the writer must not be read before it.
  htmlParseChunk(context.get(), nullptr, 0, 1);
  BoundedPage page;
  page.selectors = writer.selectors.size();
  page.styleWork = writer.shape.styleWork(writer.selectors) + writer.shape.styleWork(defaultSelectors());
  // Written as a negated comparison so that a NaN cost is refused too. A refused page leaves html
  // empty.
  if (page.selectors > bounds.maximumSelectors || !(page.styleWork <= bounds.maximumStyleWork))
    page.refusal = "The page could not be shown: it is too complex.";
  else
    page.html = std::move(writer.out);
  return page;
}

}  // namespace platform::web
