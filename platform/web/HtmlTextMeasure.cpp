/*
 * Measures text with Pango and converts its units to points, keeping sizes by text and font so
 * that a repeated word skips the layout. One Pango layout is reused for every new measurement, so
 * calls on the same object must not overlap.
 */
#include "platform/web/HtmlTextMeasure.h"

#include <pango/pangocairo.h>

#include <cstdio>

#include "platform/ui/text/FontTable.h"
#include "platform/ui/text/TextLayout.h"

namespace platform::web {

namespace {
// A page measures its words again and again; a long one is measured once per word at most this many times.
constexpr std::size_t kMostMeasured = 4096;

std::string keyOf(const ui::Font& font) {
  char options[64];
  // Sizes are told apart to three decimals: 12.0001 and 12.0004 both give 12.000 and share an
  // entry.
  std::snprintf(options, sizeof options, "%d/%d/%d/%.3f", int(font.weight), int(font.design), int(font.italic),
                font.size);
  return font.postScriptName + "|" + options;
}
}  // namespace

// The layout is made from the context, so context_ must stay declared before layout_.
HtmlTextMeasure::HtmlTextMeasure() : context_(ui::TextLayout::newContext()), layout_(pango_layout_new(context_)) {}

HtmlTextMeasure::~HtmlTextMeasure() {
  g_object_unref(layout_);
  g_object_unref(context_);
}

ui::Size HtmlTextMeasure::size(const std::string& text, const ui::Font& font) {
  auto key = std::make_pair(text, keyOf(font));
  if (auto found = measured_.find(key); found != measured_.end()) return found->second;
  PangoFontDescription* description = ui::FontTable::describe(font);
  // The layout keeps its own copy, so the description is freed at once.
  pango_layout_set_font_description(layout_, description);
  pango_font_description_free(description);
  pango_layout_set_text(layout_, text.c_str(), int(text.size()));
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  const ui::Size size{double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
  // A new entry at the cap empties the whole map, which costs only measuring again.
  if (measured_.size() >= kMostMeasured) measured_.clear();
  measured_.emplace(std::move(key), size);
  return size;
}

std::pair<double, double> HtmlTextMeasure::ascentAndDescent(const ui::Font& font) {
  PangoFontDescription* description = ui::FontTable::describe(font);
  // A null language means the context's own.
  PangoFontMetrics* metrics = pango_context_get_metrics(context_, description, nullptr);
  const std::pair<double, double> both{double(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE,
                                       double(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE};
  pango_font_metrics_unref(metrics);
  pango_font_description_free(description);
  return both;
}

}  // namespace platform::web
