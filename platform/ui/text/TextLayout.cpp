/*
 * Turns styled text into Pango layouts and keeps what they measure. The make method builds an
 * attribute list and a configured layout, shrinks the font step by step while the text overflows,
 * then stores size, offset, line count and truncation, so reading a measure needs no layout. An
 * undrawn layout can be dropped; pangoLayout rebuilds it with the same configure function from the
 * stored inputs, which must therefore stay as make left them. The shared context and the cache in
 * textSize have no locks.
 */
#include "platform/ui/text/TextLayout.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/ui/text/FontTable.h"

namespace platform::ui {

namespace {
// Taken off the scale as a share of the full size, not of the last try: 1, 0.95, 0.9.
constexpr double kScaleStep = 0.05;
// A share of the font size: at 20 points, lines get 4 points more.
constexpr double kLineGap = 0.2;

// Clamped before the cast, since a value above 1 would wrap round in 16 bits; 0.5 gives 32768.
guint16 channel(double v) { return guint16(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

// The range is in bytes of the UTF-8 text, with the end excluded. The list takes ownership of the
// attribute, so callers must not free it.
void insert(PangoAttrList* list, PangoAttribute* attr, guint start, guint end) {
  attr->start_index = start;
  attr->end_index = end;
  pango_attr_list_insert(list, attr);
}

// Pango's foreground colour carries no alpha, so opacity needs an attribute of its own over the
// same range.
void applyColor(PangoAttrList* list, const Color& c, guint start, guint end) {
  insert(list, pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue)), start, end);
  insert(list, pango_attr_foreground_alpha_new(channel(c.alpha)), start, end);
}

// Byte offsets add up run by run, so the runs joined in order must equal the text given to the
// layout: runs of 3 and 2 bytes cover 0 to 3 and 3 to 5. Scaled fonts are baked in, so a new scale
// needs a new list. The caller owns the result.
PangoAttrList* attributes(const AttributedText& text, const ParagraphStyle& style, double scale) {
  PangoAttrList* list = pango_attr_list_new();
  guint start = 0;
  for (const auto& run : text.runs) {
    guint end = start + guint(run.text.size());
    if (end > start) {
      Font font = run.font.value_or(style.font).scaled(scale);
      PangoFontDescription* desc = FontTable::describe(font);
      insert(list, pango_attr_font_desc_new(desc), start, end);
      // The attribute holds its own copy of the description.
      pango_font_description_free(desc);
      applyColor(list, run.color.value_or(style.color), start, end);
      if (run.underline || style.underline) insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), start, end);
      if (run.strikethrough || style.strikethrough) insert(list, pango_attr_strikethrough_new(TRUE), start, end);
      // Pango counts in 1024ths of a point: kerning of 0.5 becomes 512.
      if (style.kerning != 0) insert(list, pango_attr_letter_spacing_new(int(style.kerning * PANGO_SCALE)), start, end);
      if (run.keepsTogether) insert(list, pango_attr_allow_breaks_new(FALSE), start, end);
    }
    start = end;
  }
  return list;
}

PangoAlignment pangoAlignment(TextAlignment a) {
  switch (a) {
    case TextAlignment::Leading:
      return PANGO_ALIGN_LEFT;
    case TextAlignment::Center:
      return PANGO_ALIGN_CENTER;
    case TextAlignment::Trailing:
      return PANGO_ALIGN_RIGHT;
  }
  return PANGO_ALIGN_LEFT;
}

PangoEllipsizeMode ellipsize(TruncationMode m) {
  switch (m) {
    case TruncationMode::Head:
      return PANGO_ELLIPSIZE_START;
    case TruncationMode::Middle:
      return PANGO_ELLIPSIZE_MIDDLE;
    case TruncationMode::Tail:
      return PANGO_ELLIPSIZE_END;
  }
  return PANGO_ELLIPSIZE_END;
}

// Both make and pangoLayout come through here, so equal arguments must give equal lines. The
// layout takes its own reference to the attributes, and the caller keeps its one.
void configure(PangoLayout* layout, const std::string& plain, PangoAttrList* attrs, const ParagraphStyle& style,
               std::optional<double> width, std::optional<double> height, double scale) {
  PangoFontDescription* base = FontTable::describe(style.font.scaled(scale));
  pango_layout_set_font_description(layout, base);
  pango_font_description_free(base);
  pango_layout_set_text(layout, plain.c_str(), int(plain.size()));
  pango_layout_set_attributes(layout, attrs);
  pango_layout_set_alignment(layout, pangoAlignment(style.alignment));
  // The faces standing in for the app's fonts set their lines one em apart, with nothing between them; the phone's
  // faces leave about a fifth of an em, so lines get that much more, on top of the paragraph's own spacing.
  pango_layout_set_spacing(layout, int((style.lineSpacing + kLineGap * style.font.scaled(scale).size) * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  // An infinite width counts as none: -1 turns wrapping off. A negative width is raised to 0,
  // because Pango would read it as no width at all.
  bool finiteWidth = width && std::isfinite(*width);
  pango_layout_set_width(layout, finiteWidth ? int(std::max(0.0, *width) * PANGO_SCALE) : -1);
  bool limitByHeight = height && std::isfinite(*height);
  // A limit below 1 counts as one line when no finite height is offered, and is ignored when one
  // is.
  if (style.lineLimit && (!limitByHeight || *style.lineLimit >= 1)) {
    // A negative height is a number of lines to Pango: a limit of 2 is passed as -2. It takes
    // effect only with ellipsizing on.
    pango_layout_set_height(layout, -std::max(1, *style.lineLimit));
    pango_layout_set_ellipsize(layout, finiteWidth ? ellipsize(style.truncation) : PANGO_ELLIPSIZE_NONE);
  }
  if (limitByHeight && finiteWidth) {
    // The offered height cuts too; the tighter of the two limits wins.
    PangoRectangle logical;
    // Measured with the line limit already in force, so the height replaces that limit only if the
    // text is still too tall. Three lines of 20 points offered 50 points measure 60, so the height
    // cuts.
    pango_layout_get_extents(layout, nullptr, &logical);
    // One Pango unit of slack keeps rounding from counting as overflow.
    if (logical.height > *height * PANGO_SCALE + 1) {
      pango_layout_set_height(layout, int(std::max(0.0, *height) * PANGO_SCALE));
      pango_layout_set_ellipsize(layout, ellipsize(style.truncation));
    }
  }
}
}  // namespace

// Made on the first call and kept for the life of the process.
PangoContext* TextLayout::context() {
  static PangoContext* shared = newContext();
  return shared;
}

PangoContext* TextLayout::newContext() {
  FontTable::registerFonts();
  PangoFontMap* map = pango_cairo_font_map_new();
  pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72);
  PangoContext* ctx = pango_font_map_create_context(map);
  // The context holds its own reference to the map.
  g_object_unref(map);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(ctx, options);
  cairo_font_options_destroy(options);
  // Together with the unhinted metrics this keeps fractional glyph advances, so widths do not jump
  // between scales.
  pango_context_set_round_glyph_positions(ctx, FALSE);
  return ctx;
}

std::shared_ptr<const TextLayout> TextLayout::make(const AttributedText& text, const ParagraphStyle& style,
                                                   std::optional<double> width, std::optional<double> height) {
  // The constructor is private, so std::make_shared cannot reach it.
  auto result = std::shared_ptr<TextLayout>(new TextLayout());
  result->plain_ = text.plainText();
  result->style_ = style;
  result->width_ = width;
  result->height_ = height;
  double scale = 1;
  for (;;) {
    if (result->layout_) g_object_unref(result->layout_);
    if (result->attributes_) pango_attr_list_unref(result->attributes_);
    result->layout_ = pango_layout_new(context());
    result->attributes_ = attributes(text, style, scale);
    configure(result->layout_, result->plain_, result->attributes_, style, width, height, scale);
    PangoRectangle logical;
    pango_layout_get_extents(result->layout_, nullptr, &logical);
    // Besides an ellipsis, a single word wider than the offer counts as overflow, since wrapping
    // at words cannot split it.
    bool overflows = pango_layout_is_ellipsized(result->layout_) || (width && logical.width > *width * PANGO_SCALE + 1);
    // The small tolerance absorbs floating-point error: with a minimum of 0.9 the tries are 1,
    // 0.95 and 0.9, and the last is kept even if the text still overflows.
    if (!overflows || scale - kScaleStep < style.minimumScaleFactor - 1e-9) break;
    scale -= kScaleStep;
  }
  result->scale_ = scale;
  PangoRectangle logical;
  pango_layout_get_extents(result->layout_, nullptr, &logical);
  result->size_ = {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
  result->drawOffset_ = {-double(logical.x) / PANGO_SCALE, -double(logical.y) / PANGO_SCALE};
  // Pango reports one line even for empty text. The size still comes from the extents, so empty
  // text keeps the height of a line.
  result->lineCount_ = result->plain_.empty() ? 0 : pango_layout_get_line_count(result->layout_);
  result->truncated_ = pango_layout_is_ellipsized(result->layout_);
  return result;
}

TextLayout::~TextLayout() {
  if (layout_) g_object_unref(layout_);
  if (attributes_) pango_attr_list_unref(attributes_);
}

// Asking for the layout marks it used, so releaseUnlessDrawn no longer drops it.
PangoLayout* TextLayout::pangoLayout() const {
  used_ = true;
  if (!layout_) {
    // As make left it: the same text, attributes, offer and scale give the same lines.
    layout_ = pango_layout_new(context());
    configure(layout_, plain_, attributes_, style_, width_, height_, scale_);
  }
  return layout_;
}

// The attributes stay, because pangoLayout needs them to rebuild. Clearing the pointer is what
// tells it and the destructor that the layout is gone.
void TextLayout::releaseUnlessDrawn() const {
  if (used_ || !layout_) return;
  g_object_unref(layout_);
  layout_ = nullptr;
}

// Copies settings, not lines, so the other context breaks the text itself. Reading the source
// marks this layout as used.
PangoLayout* TextLayout::copyInto(PangoContext* ctx) const {
  PangoLayout* source = pangoLayout();
  PangoLayout* copy = pango_layout_new(ctx);
  if (const PangoFontDescription* desc = pango_layout_get_font_description(source))
    pango_layout_set_font_description(copy, desc);
  pango_layout_set_text(copy, pango_layout_get_text(source), -1);
  pango_layout_set_attributes(copy, pango_layout_get_attributes(source));
  pango_layout_set_alignment(copy, pango_layout_get_alignment(source));
  pango_layout_set_spacing(copy, pango_layout_get_spacing(source));
  pango_layout_set_wrap(copy, pango_layout_get_wrap(source));
  pango_layout_set_width(copy, pango_layout_get_width(source));
  pango_layout_set_height(copy, pango_layout_get_height(source));
  pango_layout_set_ellipsize(copy, pango_layout_get_ellipsize(source));
  return copy;
}

Size textSize(const std::string& text, const Font& font) {
  // Screens measure the same short texts over and over (labels, prices); keep the answers.
  static std::map<std::pair<std::string, std::string>, Size> measured;
  // At this count the whole cache is emptied before the next entry goes in, which bounds its
  // memory.
  constexpr std::size_t kMaxMeasured = 4096;
  char options[64];
  // Sizes equal to three decimals share an entry: 12.3456 and 12.346 both give 12.346.
  std::snprintf(options, sizeof options, "%d/%d/%d/%.3f", int(font.weight), int(font.design), int(font.italic),
                font.size);
  auto key = std::make_pair(text, font.postScriptName + "|" + options);
  if (auto it = measured.find(key); it != measured.end()) return it->second;
  ParagraphStyle style;
  style.font = font;
  Size size = TextLayout::make(AttributedText(text), style, std::nullopt)->size();
  if (measured.size() >= kMaxMeasured) measured.clear();
  measured.emplace(std::move(key), size);
  return size;
}

double textWidth(const std::string& text, const Font& font) { return textSize(text, font).width; }

}  // namespace platform::ui
