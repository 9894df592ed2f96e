/*
 * Estimates how much work drawing an SVG would take, without drawing it. measureSvg runs libxml2's
 * streaming parser, whose callbacks fill a Reader with plain counts, a tree of elements, their ids
 * and the references between them. Only after a well-formed end does expand follow the references,
 * since one may name an element that comes later, and multiply out what repeated use costs.
 * exceededSvgLimit then compares the figures with the limits, and svgRasterPixelCap turns the
 * filter work into a largest raster size.
 */
#include "platform/ui/render/SvgCost.h"

#include <libxml/parser.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::ui {

namespace {

// Elements that only configure a primitive, such as feMergeNode or feFuncR, are not listed and add
// no work of their own.
constexpr std::array<std::string_view, 16> kFilterPrimitives{"feBlend",
                                                             "feColorMatrix",
                                                             "feComponentTransfer",
                                                             "feComposite",
                                                             "feConvolveMatrix",
                                                             "feDiffuseLighting",
                                                             "feDisplacementMap",
                                                             "feFlood",
                                                             "feGaussianBlur",
                                                             "feImage",
                                                             "feMerge",
                                                             "feMorphology",
                                                             "feOffset",
                                                             "feSpecularLighting",
                                                             "feTile",
                                                             "feTurbulence"};

// Elements whose content is drawn only where something refers to them.
constexpr std::array<std::string_view, 14> kDrawnByReference{
    "defs",           "symbol",         "pattern", "marker", "clipPath", "mask", "filter",
    "linearGradient", "radialGradient", "style",   "script", "title",    "desc", "metadata"};

// Attributes (and style properties) whose url(#id) draws the element named.
constexpr std::array<std::string_view, 9> kReferringProperties{
    "fill", "stroke", "filter", "mask", "clip-path", "marker-start", "marker-mid", "marker-end", "marker"};

// The result is a view into the same characters. The casts matter because isspace is undefined for
// negative char values.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The numbers in a list such as "3" or "3 5" or "2,2".
std::vector<double> numbersIn(std::string_view text, std::size_t most) {
  // strtod needs a terminating null, which a view into an attribute does not have.
  std::vector<double> numbers;
  std::string copy(text);
  const char* at = copy.c_str();
  while (*at && numbers.size() < most) {
    char* end = nullptr;
    double value = std::strtod(at, &end);
    // No number starts here, as at the comma of "2,2", so one character is skipped; without that
    // the loop would never end.
    if (end == at) {
      ++at;
      continue;
    }
    if (std::isfinite(value)) numbers.push_back(value);
    at = end;
  }
  return numbers;
}

// How many vertices a shape may have, from the numbers of its outline: a marker is drawn at each.
double verticesOf(std::string_view outline) {
  // Counts runs of digits, not points: "M0 0 L10.5 20" gives 4 for two points. A sign ends a run,
  // so "1e-5" counts as 2. Without an outline the answer is 2.
  double numbers = 0;
  bool inNumber = false;
  for (char c : outline) {
    const bool digit = c >= '0' && c <= '9';
    if (digit && !inNumber) ++numbers;
    inNumber = digit || (inNumber && (c == '.' || c == 'e' || c == 'E'));
  }
  return std::max(2.0, numbers);
}

// The ids named by url(#id) in a property value or a style sheet.
void collectUrlReferences(std::string_view text, std::vector<std::string>& ids) {
  // The search resumes just after each "url(", so a value with several gives them all: `url("#a")
  // url(#b)` yields a and b. Addresses that do not start with # are passed over, and an unclosed
  // one runs to the end of the text.
  for (std::size_t at = text.find("url("); at != std::string_view::npos; at = text.find("url(", at + 4)) {
    std::size_t start = at + 4;
    while (start < text.size() && (text[start] == ' ' || text[start] == '"' || text[start] == '\'')) ++start;
    if (start >= text.size() || text[start] != '#') continue;
    std::size_t end = text.find_first_of(")\"' ", start + 1);
    if (end == std::string_view::npos) end = text.size();
    ids.emplace_back(text.substr(start + 1, end - start - 1));
  }
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte letter counts once.
std::size_t utf8Characters(const xmlChar* text, int length) {
  std::size_t characters = 0;
  for (int i = 0; i < length; ++i)
    if ((text[i] & 0xC0) != 0x80) ++characters;
  return characters;
}

// An edge of the drawing graph besides parent and child. `from` is an index into Reader::elements,
// `times` is how often the target is drawn, and `filter` says that the target's filterWeight is to
// be charged.
struct Reference {
  std::uint32_t from;
  // Kept as text until expand, because the element may not have been read yet.
  std::string id;
  double times = 1;
  bool filter = false;
};

// Children are held by index, as pointers would break when the vector of elements grows. `text`
// counts only characters directly inside the element, not those of its descendants.
struct Element {
  std::vector<std::uint32_t> children;
  double text = 0;
  double filterWeight = 0;  // a filter's: its primitives' work
  bool drawnByReference = false;
};

struct Reader {
  SvgLimits limits;
  SvgCost cost;
  std::vector<Element> elements;
  // The path from the root to the current element, innermost last.
  std::vector<std::uint32_t> open;
  std::vector<std::size_t> openTexts;  // characters of the text elements open now
  // One entry per open element: the index of the nearest enclosing filter, itself included, or -1
  // outside any.
  std::vector<std::int64_t> openFilters;
  std::unordered_map<std::string, std::uint32_t> ids;
  std::vector<Reference> references;
  // Ids named inside style elements; which elements the rules apply to is not worked out, so they
  // have no `from`.
  std::vector<std::string> sheetReferences;
  int inStyle = 0;
  bool tooMany = false;
  xmlParserCtxtPtr context = nullptr;

  void primitive(std::string_view name, std::string_view order, std::string_view octaves) {
    ++cost.filterPrimitives;
    double weight = 1;
    if (name == "feConvolveMatrix") {
      // A single number serves for both sides, and a missing order means 3 x 3.
      auto numbers = numbersIn(order, 2);
      const double x = numbers.empty() ? 3 : numbers[0], y = numbers.size() < 2 ? x : numbers[1];
      // A figure such as 1e300 does not fit an int, so it is capped at a million before
      // conversion; the weight below uses the full value.
      cost.largestConvolveOrder = std::max({cost.largestConvolveOrder, int(std::min(x, 1e6)), int(std::min(y, 1e6))});
      // Measured in 3 x 3 kernels, rounded up: 5 x 5 is 25 / 9, so 3.
      weight = std::ceil(std::max(1.0, x * y) / 9);
    } else if (name == "feTurbulence") {
      auto numbers = numbersIn(octaves, 1);
      const double count = numbers.empty() ? 1 : numbers[0];
      cost.mostTurbulenceOctaves = std::max(cost.mostTurbulenceOctaves, int(std::min(count, 1e6)));
      weight = std::max(1.0, count);
    }
    // Primitives outside a filter are counted above but have no filter to charge.
    if (!openFilters.empty() && openFilters.back() >= 0)
      elements[std::size_t(openFilters.back())].filterWeight += weight;
  }

  // A presentation attribute or style property: url(#id) draws what it names, once or at each vertex.
  void property(std::uint32_t index, std::string_view name, std::string_view value, std::vector<std::string>& referred,
                std::vector<std::string>& markers) {
    if (!isOneOf(name, kReferringProperties)) return;
    // Filters are recorded at once with their flag set, so that expand adds the filter's own
    // weight. The other ids go back to startElement, which knows the vertex count for markers only
    // after reading all the attributes.
    if (name == "filter") {
      std::vector<std::string> filters;
      collectUrlReferences(value, filters);
      for (auto& id : filters) references.push_back({index, std::move(id), 1, true});
      return;
    }
    collectUrlReferences(value, name.starts_with("marker") ? markers : referred);
  }

  // libxml2 hands back the Reader given to xmlCreatePushParserCtxt as `context`. Only local names
  // are used, so svg:use and use are treated alike.
  static void start(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*, int, const xmlChar**,
                    int attributeCount, int, const xmlChar** attributes) {
    auto& reader = *static_cast<Reader*>(context);
    reader.startElement(std::string_view(reinterpret_cast<const char*>(localName)), attributeCount, attributes);
  }

  void startElement(std::string_view name, int attributeCount, const xmlChar** attributes) {
    // Checked before anything is stored, so the limit also bounds the memory the Reader's elements
    // take.
    if (++cost.elements > limits.maximumElements) {
      tooMany = true;
      xmlStopParser(this->context);
      return;
    }
    const auto index = std::uint32_t(elements.size());
    elements.emplace_back();
    elements.back().drawnByReference = isOneOf(name, kDrawnByReference);
    // The parent must be linked before this element is pushed, or the element would become its own
    // child.
    if (!open.empty()) elements[open.back()].children.push_back(index);
    open.push_back(index);
    if (name == "use") ++cost.uses;
    if (name == "pattern") ++cost.patterns;
    if (name == "text") openTexts.push_back(0);
    if (name == "style") ++inStyle;
    // Pushed for each element, not only filters, so that the pop in `end` always matches.
    openFilters.push_back(name == "filter" ? std::int64_t(index) : (openFilters.empty() ? -1 : openFilters.back()));

    std::string_view order, octaves, outline;
    std::vector<std::string> referred, markers;
    for (int i = 0; i < attributeCount; ++i) {
      // libxml2 passes five pointers per attribute: local name, prefix, namespace, start of value
      // and end of value. The value is not null-terminated, so its length comes from the last two.
      const xmlChar** a = attributes + 5 * i;
      const std::string_view attribute(reinterpret_cast<const char*>(a[0]));
      const std::string_view value(reinterpret_cast<const char*>(a[3]), std::size_t(a[4] - a[3]));
      // With duplicate ids the first stands, as emplace does not replace.
      if (attribute == "id") ids.emplace(std::string(value), index);
      if (attribute == "order") order = value;
      if (attribute == "numOctaves") octaves = value;
      if (attribute == "d" || attribute == "points") outline = value;
      if (attribute == "href") {
        if (value.starts_with("#")) referred.emplace_back(value.substr(1));
        // Only the media type is looked at: "data:image/svg+xml;base64,..." is cut to
        // "data:image/svg+xml". The payload is not decoded.
        const std::string_view type = value.substr(0, value.find_first_of(";,"));
        if (type.starts_with("data:") && type.find("svg") != std::string_view::npos) cost.nestedDocument = true;
      }
      if (attribute == "style") {
        // Splits "fill:url(#a);filter:url(#f)" at the semicolons and treats each declaration like
        // an attribute of that name. A last one without a semicolon ends with the value.
        for (std::size_t at = 0; at < value.size();) {
          std::size_t end = std::min(value.find(';', at), value.size());
          const std::string_view declaration = value.substr(at, end - at);
          const std::size_t colon = declaration.find(':');
          if (colon != std::string_view::npos)
            property(index, trimmed(declaration.substr(0, colon)), declaration.substr(colon + 1), referred, markers);
          at = end + 1;
        }
      }
      // A property given both here and in the style is counted twice though one overrides the
      // other, so the estimate errs high.
      property(index, attribute, value, referred, markers);
    }
    // Attributes come in any order, so primitives and markers are handled once all of them have
    // been read.
    if (isOneOf(name, kFilterPrimitives)) primitive(name, order, octaves);
    for (auto& id : referred) references.push_back({index, std::move(id), 1, false});
    // For other shapes the number count stands in for vertices: a polyline "0,0 5,5 9,0" draws its
    // marker 6 times by this measure.
    const double vertices = name == "line" ? 2 : verticesOf(outline);
    for (auto& id : markers) references.push_back({index, std::move(id), vertices, false});
  }

  // Undoes the pushes of startElement. A text's length is final only here, so this is where the
  // longest is updated.
  static void end(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*) {
    auto& reader = *static_cast<Reader*>(context);
    const std::string_view name(reinterpret_cast<const char*>(localName));
    if (name == "text" && !reader.openTexts.empty()) {
      reader.cost.longestText = std::max(reader.cost.longestText, reader.openTexts.back());
      reader.openTexts.pop_back();
    }
    if (name == "style" && reader.inStyle > 0) --reader.inStyle;
    if (!reader.open.empty()) reader.open.pop_back();
    if (!reader.openFilters.empty()) reader.openFilters.pop_back();
  }

  // Serves both character data and CDATA. The parser may deliver one text in several pieces, so
  // counts are added up, not set.
  static void characters(void* context, const xmlChar* text, int length) {
    auto& reader = *static_cast<Reader*>(context);
    if (length <= 0 || reader.open.empty()) return;
    // A style sheet's text is never drawn; only the ids it names matter.
    if (reader.inStyle > 0) {
      collectUrlReferences(std::string_view(reinterpret_cast<const char*>(text), std::size_t(length)),
                           reader.sheetReferences);
      return;
    }
    if (reader.openTexts.empty()) return;
    const auto count = utf8Characters(text, length);
    reader.openTexts.back() += count;
    // Charged to the innermost element, such as a tspan, while the count above goes to the
    // enclosing text as a whole.
    reader.elements[reader.open.back()].text += double(count);
  }

  // What drawing each element costs once every reference is followed, in one walk that meets each element once.
  struct Drawn {
    // Doubles, because nested reuse multiplies: forty levels that each use the next ten times come
    // to 1e40, which would overflow an integer.
    double elements = 0, text = 0, filterWork = 0;
  };

  // A depth-first walk with its own stack, so deep nesting does not use up the call stack. An
  // element's total is computed once, after those of its children and targets, and then reused
  // wherever it is referred to.
  void expand() {
    if (elements.empty()) return;
    std::vector<std::vector<std::pair<std::uint32_t, const Reference*>>> referencesOf(elements.size());
    // Ids that no element has are dropped. The pointers stay valid because `references` no longer
    // changes.
    for (const auto& reference : references)
      if (auto found = ids.find(reference.id); found != ids.end())
        referencesOf[reference.from].push_back({found->second, &reference});
    std::vector<Drawn> drawn(elements.size());
    std::vector<std::uint8_t> state(elements.size(), 0);  // 0 not met, 1 under way, 2 done
    // Each entry: an element and how many of its children and references were walked.
    std::vector<std::pair<std::uint32_t, std::size_t>> walk{{0, 0}};
    state[0] = 1;
    auto visit = [&](std::uint32_t next) {
      // An element under way is on the current path, so meeting it again means it would draw
      // itself, like a use inside the group it names.
      if (state[next] == 1) cost.referenceCycle = true;
      if (state[next] != 0) return false;
      state[next] = 1;
      walk.push_back({next, 0});
      return true;
    };
    while (!walk.empty() && !cost.referenceCycle) {
      // Both names refer into `walk`, which visit may reallocate. That is why `step` advances
      // before the call and neither is read after it.
      auto& [at, step] = walk.back();
      const Element& element = elements[at];
      const std::size_t edges = element.children.size() + referencesOf[at].size();
      if (step < edges) {
        const std::size_t edge = step++;
        visit(edge < element.children.size() ? element.children[edge]
                                             : referencesOf[at][edge - element.children.size()].first);
        continue;
      }
      // Everything below is done by now, so its totals can be summed; the 1 is the element itself.
      Drawn total{1, element.text, 0};
      for (auto child : element.children) {
        // Such a child counts only as itself here; its content is charged through the references
        // that draw it. It was still walked, so its total is ready for them.
        if (elements[child].drawnByReference) {
          total.elements += 1;
          continue;
        }
        total.elements += drawn[child].elements;
        total.text += drawn[child].text;
        total.filterWork += drawn[child].filterWork;
      }
      for (const auto& [target, reference] : referencesOf[at]) {
        // A group of 5 elements makes each use of it cost 6, so three uses cost 18. A marker of 2
        // elements on an outline of 4 numbers adds 8.
        total.elements += reference->times * drawn[target].elements;
        total.text += reference->times * drawn[target].text;
        total.filterWork +=
            reference->times * (drawn[target].filterWork + (reference->filter ? elements[target].filterWeight : 0));
      }
      drawn[at] = total;
      state[at] = 2;
      walk.pop_back();
    }
    // After a cycle the walk stops before the root is summed, so these stay 0 and the figures mean
    // nothing unless referenceCycle is checked too.
    cost.expandedElements = drawn[0].elements;
    cost.expandedTextCharacters = drawn[0].text;
    cost.filterWork = drawn[0].filterWork;
    // A style sheet's reference may be made by any element.
    for (const auto& id : sheetReferences) {
      auto found = ids.find(id);
      if (found == ids.end() || state[found->second] != 2) continue;
      const Drawn& target = drawn[found->second];
      // Charged as if the rule matched every element: in a document of 200, a filter of weight 3
      // adds 600. The filter's weight is added whatever property named it, since that was not
      // recorded.
      const double times = double(elements.size());
      cost.expandedElements += times * target.elements;
      cost.expandedTextCharacters += times * target.text;
      cost.filterWork += times * (target.filterWork + elements[found->second].filterWeight);
    }
  }
};

// Takes the parser's messages, so that a malformed document is reported only by its result.
void quiet(void*, const char*, ...) {}

}  // namespace

// Gives nothing for empty or malformed input, for more elements than the limit, or for a size
// beyond INT_MAX, as xmlParseChunk takes its length as an int.
std::optional<SvgCost> measureSvg(std::span<const std::uint8_t> bytes, const SvgLimits& limits) {
  if (bytes.empty() || bytes.size() > INT_MAX) return std::nullopt;
  xmlSAXHandler handler;
  std::memset(&handler, 0, sizeof handler);
  // Without this mark libxml2 would not call the namespace-aware start and end handlers. The
  // callbacks left null are simply not made.
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = Reader::start;
  handler.endElementNs = Reader::end;
  handler.characters = Reader::characters;
  handler.cdataBlock = Reader::characters;
  handler.warning = quiet;
  handler.error = quiet;
  Reader reader;
  reader.limits = limits;
  xmlParserCtxtPtr context = xmlCreatePushParserCtxt(&handler, &reader, nullptr, 0, nullptr);
  if (!context) return std::nullopt;
  // Must be set before parsing, as startElement stops the parser through it.
  reader.context = context;
  // NONET forbids network access while parsing.
  xmlCtxtUseOptions(context, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  const bool wellFormed =
      xmlParseChunk(context, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 1) == 0 &&
      context->wellFormed;
  // Freeing the parser context does not free a document attached to it, so that goes first.
  if (context->myDoc) xmlFreeDoc(context->myDoc);
  xmlFreeParserCtxt(context);
  if (!wellFormed || reader.tooMany) return std::nullopt;
  reader.expand();
  return reader.cost;
}

// Gives the first limit passed, as a static string, or null if the cost is within all of them.
const char* exceededSvgLimit(const SvgCost& cost, const SvgLimits& limits) {
  if (cost.elements > limits.maximumElements) return "too many elements";
  if (cost.uses > limits.maximumUses) return "too many uses";
  if (cost.patterns > limits.maximumPatterns) return "too many patterns";
  if (cost.filterPrimitives > limits.maximumFilterPrimitives) return "too many filter primitives";
  if (cost.longestText > limits.maximumTextCharacters) return "a text too long";
  if (cost.largestConvolveOrder > limits.maximumConvolveOrder) return "a convolution kernel too large";
  if (cost.mostTurbulenceOctaves > limits.maximumTurbulenceOctaves) return "too many octaves of turbulence";
  if (cost.nestedDocument) return "an SVG document inside it";
  if (cost.referenceCycle) return "a reference that leads back to itself";
  // Negated comparisons, so that a figure that is not a number counts as over the limit.
  if (!(cost.expandedElements <= limits.maximumExpandedElements))
    return "too many elements once its references are drawn";
  if (!(cost.expandedTextCharacters <= limits.maximumExpandedTextCharacters))
    return "too much text once its references are drawn";
  if (!(cost.filterWork <= limits.maximumFilterWork)) return "too much filter work";
  return nullptr;
}

// Keeps pixels times filter work within the budget: a budget of 100 million and work of 50 allow 2
// million pixels. The result is at least 1 however heavy the filters, and without filter work only
// the general maximum applies.
std::int64_t svgRasterPixelCap(const SvgCost& cost, const SvgLimits& limits) {
  if (!(cost.filterWork > 0)) return limits.maximumRasterPixels;
  return std::clamp<std::int64_t>(std::int64_t(double(limits.filterPixelBudget) / cost.filterWork), 1,
                                  limits.maximumRasterPixels);
}

}  // namespace platform::ui
