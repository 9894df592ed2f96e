#include "platform/ui/views/Text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/text/SharedParagraph.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/views/TextStyle.h"

namespace platform::ui {

Text Text::font(const Font& f) const {
  return eachRun([&](TextRun& r) { r.font = f; });
}
Text Text::foregroundColor(const Color& c) const {
  return eachRun([&](TextRun& r) { r.color = c; });
}
Text Text::bold() const { return fontWeight(FontWeight::Bold); }
Text Text::fontWeight(FontWeight w) const {
  Text t = *this;
  t.weight_ = w;
  return t;
}
Text Text::italic() const {
  Text t = *this;
  t.italic_ = true;
  return t;
}
Text Text::underline(bool active) const {
  return eachRun([&](TextRun& r) { r.underline = active; });
}
Text Text::strikethrough(bool active) const {
  return eachRun([&](TextRun& r) { r.strikethrough = active; });
}

ParagraphStyle paragraphStyle(const EnvironmentValues& e) {
  ParagraphStyle style;
  style.font = e.font.value_or(Font::body());
  if (e.fontWeight) style.font.weight = *e.fontWeight;
  style.color = e.foregroundColor.value_or(colors::primary);
  style.underline = e.underline;
  style.strikethrough = e.strikethrough;
  style.alignment = e.multilineTextAlignment;
  style.lineLimit = e.lineLimit;
  style.minimumScaleFactor = e.minimumScaleFactor;
  style.truncation = e.truncationMode;
  style.lineSpacing = e.lineSpacing;
  return style;
}

double lineHeight(const Font& font) { return textSize("Ag", font).height; }

class TextView final : public Primitive {
public:
  explicit TextView(Text text) : text_(std::move(text)) {}
  std::string typeName() const override { return "Text"; }
  bool hitsContent(const Node&) const override { return true; }

  ParagraphStyle style(const Node& node) const {
    ParagraphStyle s = paragraphStyle(node.environment());
    if (text_.weight_) s.font.weight = *text_.weight_;
    if (text_.italic_) s.font.italic = true;
    return s;
  }
  // Runs with fonts of their own still take the text's weight and italics.
  bool restylesRuns() const {
    if (!text_.weight_ && !text_.italic_) return false;
    const auto& runs = text_.attributed().runs;
    return std::any_of(runs.begin(), runs.end(), [](const TextRun& run) { return run.font.has_value(); });
  }
  AttributedText restyledRuns() const {
    AttributedText t = text_.attributed();
    for (auto& run : t.runs) {
      if (run.font && text_.weight_) run.font->weight = *text_.weight_;
      if (run.font && text_.italic_) run.font->italic = true;
    }
    return t;
  }
  // Layouts made for this node, reused while its text and style stay the same: shaping is what text costs.
  struct Cache {
    // The text and style, with the layouts every text showing them shares.
    std::shared_ptr<SharedParagraph> paragraph;
    std::shared_ptr<const TextLayout> ideal;
    std::vector<std::pair<ProposedSize, std::shared_ptr<const TextLayout>>> byProposal;
    std::shared_ptr<const TextLayout> placed;
    // The value and the environment the style and text above were worked out from: while both are the same
    // objects, neither needs working out again.
    std::shared_ptr<const ViewContent> source;
    std::shared_ptr<const EnvironmentValues> environment;
  };
  static constexpr std::size_t kCachedProposals = 8;

  Cache& cache(Node& node) const {
    auto* c = node.primitiveState().find<Cache>();
    const auto& source = node.view().contentPointer();
    if (c && c->source == source && c->environment == node.sharedEnvironment()) return *c;
    ParagraphStyle s = style(node);
    const bool restyles = restylesRuns();
    AttributedText restyled = restyles ? restyledRuns() : AttributedText();
    const AttributedText& t = restyles ? restyled : text_.attributed();
    if (!c || !(c->paragraph->style() == s) || !(c->paragraph->text() == t))
      c = &node.primitiveState().set(Cache{SharedParagraph::of(t, s), nullptr, {}, nullptr, nullptr, nullptr});
    c->source = source;
    c->environment = node.sharedEnvironment();
    return *c;
  }

  const std::shared_ptr<const TextLayout>& layout(ProposedSize p, Cache& c) const {
    if (p.width && !std::isfinite(*p.width)) p.width.reset();
    if (p.height && !std::isfinite(*p.height)) p.height.reset();
    if (!c.ideal) c.ideal = c.paragraph->layout(std::nullopt, std::nullopt);
    // A one-line text offered at least its ideal width lays out as the ideal.
    Size ideal = c.ideal->size();
    bool fitsIdeal = c.ideal->lineCount() <= 1 && c.paragraph->style().minimumScaleFactor >= 1;
    if (!p.width || (fitsIdeal && *p.width >= ideal.width && (!p.height || *p.height >= ideal.height))) return c.ideal;
    // A layout made for a wider offer serves any width down to its longest line, and any height it fits in:
    // the stack measures at its share and then places the text at the size it measured. Laying the text out
    // again at that width could break its lines elsewhere (the text's measured width is a hair under what the
    // line breaker needs), so the size placed would not be the size measured.
    for (const auto& [proposal, made] : c.byProposal) {
      if (proposal == p) return made;
      bool heightFits = proposal.height == p.height || (!proposal.height && *p.height >= made->size().height);
      bool between = proposal.width && *p.width <= *proposal.width && *p.width >= made->size().width;
      if (heightFits && between && !made->isTruncated() && made->scale() == 1) return made;
    }
    if (c.byProposal.size() >= kCachedProposals) c.byProposal.erase(c.byProposal.begin());
    if (c.byProposal.capacity() == 0) c.byProposal.reserve(kCachedProposals);
    return c.byProposal.emplace_back(p, c.paragraph->layout(p.width, p.height)).second;
  }
  Size sizeThatFits(ProposedSize p, Node& node) const override {
    Cache& c = cache(node);
    Size s = layout(p, c)->size();
    const ParagraphStyle& st = c.paragraph->style();
    if (st.lineLimit && node.environment().lineLimitReservesSpace)
      s.height = std::max(s.height, lineHeight(st.font) * *st.lineLimit);
    return s;
  }
  void place(Rect bounds, Node& node) const override {
    Cache& c = cache(node);
    c.placed = layout(ProposedSize::of(bounds.size), c);
  }
  static std::shared_ptr<const TextLayout> placedLayout(const Node& node) {
    auto* c = node.primitiveState().find<Cache>();
    return c ? c->placed : nullptr;
  }
  void draw(Node& node, DisplayList& list) const override {
    auto* c = node.primitiveState().find<Cache>();
    if (!c || !c->placed) return;
    c->paragraph->drawing(c->placed);
    list.add(draw::Text{c->placed, node.frame().origin + c->placed->drawOffset()});
  }
  // The font and colour of the first run, which the tree dump and the screen audit go by.
  ShownText shown(const Node& node, std::shared_ptr<const TextLayout> layout) const {
    ParagraphStyle s = style(node);
    const auto& first = text_.attributed().runs;
    return {std::move(layout), !first.empty() && first[0].font ? *first[0].font : s.font,
            !first.empty() && first[0].color ? *first[0].color : s.color};
  }
  std::string describe(const Node& node) const override {
    ParagraphStyle s = style(node);
    const auto& first = text_.attributed().runs;
    Font f = !first.empty() && first[0].font ? *first[0].font : s.font;
    Color c = !first.empty() && first[0].color ? *first[0].color : s.color;
    std::string out = "\"";
    out += text_.attributed().plainText();
    out += "\" font=" + f.displayName() + " color=" + (c.name.empty() ? c.hexString() : c.name);
    bool underline = s.underline || (!first.empty() && first[0].underline);
    if (underline) out += " underline";
    if (s.strikethrough || (!first.empty() && first[0].strikethrough)) out += " strikethrough";
    if (auto l = placedLayout(node)) {
      out += " lines=" + std::to_string(l->lineCount());
      if (l->isTruncated()) out += " truncated";
    }
    return out;
  }
  const Text& text() const { return text_; }

private:
  Text text_;
};

AnyView Text::makeView() const { return AnyView(std::make_shared<TextView>(*this)); }

std::string plainTextOf(const Primitive* p) {
  if (auto* t = dynamic_cast<const TextView*>(p)) return t->text().attributed().plainText();
  return {};
}

std::optional<ShownText> shownTextOf(const Node& node) {
  auto* view = dynamic_cast<const TextView*>(node.primitive());
  if (!view) return std::nullopt;
  auto layout = TextView::placedLayout(node);
  if (!layout) return std::nullopt;
  return view->shown(node, std::move(layout));
}

}  // namespace platform::ui
