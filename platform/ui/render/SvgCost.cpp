#include "platform/ui/render/SvgCost.h"

#include <libxml/parser.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string_view>

namespace platform::ui {

namespace {

bool isFilterPrimitive(std::string_view name) {
  static constexpr std::array<std::string_view, 16> kPrimitives{"feBlend",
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
  return std::find(kPrimitives.begin(), kPrimitives.end(), name) != kPrimitives.end();
}

void counted(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
             const xmlChar**) {
  auto& cost = *static_cast<SvgCost*>(context);
  const std::string_view name(reinterpret_cast<const char*>(localName));
  ++cost.elements;
  if (name == "use") ++cost.uses;
  if (name == "pattern") ++cost.patterns;
  if (isFilterPrimitive(name)) ++cost.filterPrimitives;
}

void quiet(void*, const char*, ...) {}

}  // namespace

std::optional<SvgCost> measureSvg(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > INT_MAX) return std::nullopt;
  xmlSAXHandler handler;
  std::memset(&handler, 0, sizeof handler);
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = counted;
  handler.warning = quiet;
  handler.error = quiet;
  SvgCost cost;
  xmlParserCtxtPtr context = xmlCreatePushParserCtxt(&handler, &cost, nullptr, 0, nullptr);
  if (!context) return std::nullopt;
  xmlCtxtUseOptions(context, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  const bool wellFormed =
      xmlParseChunk(context, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 1) == 0 &&
      context->wellFormed;
  if (context->myDoc) xmlFreeDoc(context->myDoc);
  xmlFreeParserCtxt(context);
  if (!wellFormed) return std::nullopt;
  return cost;
}

bool withinSvgLimits(const SvgCost& cost, const SvgLimits& limits) {
  return cost.elements <= limits.maximumElements && cost.uses <= limits.maximumUses &&
         cost.patterns <= limits.maximumPatterns && cost.filterPrimitives <= limits.maximumFilterPrimitives;
}

std::int64_t svgRasterPixelCap(const SvgCost& cost, const SvgLimits& limits) {
  if (cost.filterPrimitives == 0) return limits.maximumRasterPixels;
  return std::min(limits.maximumRasterPixels,
                  limits.filterPixelBudget / static_cast<std::int64_t>(cost.filterPrimitives));
}

}  // namespace platform::ui
