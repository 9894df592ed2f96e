#include "platform/ui/host/ScreenAudit.h"

#include <cairo.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/ui/core/CoveredPage.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Modifiers.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/TapTarget.h"
#include "platform/ui/views/TextStyle.h"

namespace platform::ui {

namespace {

// Frames within a point of each other are the same place: layout rounds, borders straddle edges.
constexpr double kSlack = 1;
// How far apart the taps are that measure how far around it a control answers, in points.
constexpr double kReachStep = 2;
// How far a bar's title may sit off its centre before it shows.
constexpr double kTitleOffCentre = 2;
// A bar spans most of its page.
constexpr double kBarShareOfWidth = 2.0 / 3;
// WCAG 2.1 minimum contrast, and the rounding the ratio is read with.
constexpr double kNormalTextContrast = 4.5;
constexpr double kLargeTextContrast = 3;
constexpr double kContrastTolerance = 0.01;
// A colour covering less of a glyph box than this is ignored when reading its background.
constexpr double kNegligibleShare = 0.01;

Rect intersection(const Rect& a, const Rect& b) {
  const double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
  const double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
  if (x1 <= x0 || y1 <= y0) return Rect{{x0, y0}, Size{0, 0}};
  return Rect{{x0, y0}, Size{x1 - x0, y1 - y0}};
}

bool isEmpty(const Rect& r) { return r.width() < kSlack || r.height() < kSlack; }

bool within(const Rect& inner, const Rect& outer) {
  return inner.minX() >= outer.minX() - kSlack && inner.minY() >= outer.minY() - kSlack &&
         inner.maxX() <= outer.maxX() + kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

bool isAncestor(const Node* ancestor, const Node* node) {
  for (const Node* n = node ? node->parent() : nullptr; n; n = n->parent())
    if (n == ancestor) return true;
  return false;
}

std::string points(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", std::abs(v) < 0.005 ? 0.0 : std::round(v * 100) / 100);
  return buf;
}

bool isType(const Node& node, const char* name) { return node.primitive() && node.primitive()->typeName() == name; }

double opacityOf(const Node& node) {
  if (!isType(node, "Opacity")) return 1;
  const std::string described = node.primitive()->describe(node);
  const auto at = described.find("opacity=");
  return at == std::string::npos ? 1 : std::atof(described.c_str() + at + 8);
}

const AccessibilityView* accessibilityOf(const Node& node) {
  return dynamic_cast<const AccessibilityView*>(node.primitive());
}

const Node* firstBelow(const Node& node, const std::function<bool(const Node&)>& match) {
  if (match(node)) return &node;
  for (const auto& child : node.children())
    if (const Node* found = firstBelow(*child, match)) return found;
  return nullptr;
}

std::string imageName(const Node& node) {
  const ImageSource* source = imageSourceOf(node);
  if (!source || source->kind == ImageSource::Kind::Bytes) return {};
  // A picture from the network by its file name: the host and port it came from change from run to run.
  if (source->kind == ImageSource::Kind::Url) return source->name.substr(source->name.find_last_of('/') + 1);
  return source->name;
}

// The identifier on the element or on a modifier around it (same frame), else what it shows, else its type
// inside the nearest identified element around it.
std::string elementName(const Node& node) {
  const Rect frame = node.drawnFrame();
  for (const Node* n = &node; n; n = n->parent()) {
    const Rect f = n->drawnFrame();
    if (std::abs(f.minX() - frame.minX()) > kSlack || std::abs(f.minY() - frame.minY()) > kSlack ||
        std::abs(f.width() - frame.width()) > kSlack || std::abs(f.height() - frame.height()) > kSlack)
      break;
    if (auto* a = accessibilityOf(*n); a && !a->identifier().empty()) return a->identifier();
  }
  if (const Node* text = firstBelow(node, [](const Node& n) { return !plainTextOf(n.primitive()).empty(); }))
    return "\"" + plainTextOf(text->primitive()) + "\"";
  if (const Node* image = firstBelow(node, [](const Node& n) { return !imageName(n).empty(); }))
    return "image " + imageName(*image);
  for (const Node* n = node.parent(); n; n = n->parent())
    if (auto* a = accessibilityOf(*n); a && !a->identifier().empty()) return node.typeName() + " in " + a->identifier();
  return node.typeName();
}

// What the walk knows of the views around a node.
struct Surroundings {
  double opacity = 1;
  // Whether the views around take touches (an allowsHitTesting(false) decoration does not).
  bool touchable = true;
  // The nearest scroll view, clip, and background or overlay around.
  const Node* scroller = nullptr;
  const Node* clip = nullptr;
  const Node* box = nullptr;
};

// An element met on the walk.
struct Element : Surroundings {
  Node* node = nullptr;
  Rect frame{};
  // The part inside every clip and scroll view around it, and the window.
  Rect visible{};
  // Whether it lies wholly inside the window and the scroll views around it (else it is scrolled partly out
  // of sight).
  bool scrolledIntoView = true;
};

struct Walk {
  std::vector<Element> tappables, texts, images, remoteImages, rows;
  struct FloatingBar {
    std::string identifier;
    const Node* node;
    Rect frame;
  };
  std::vector<FloatingBar> floatingBars;
};

struct Context : Surroundings {
  Rect visible{};
  // The window and the scroll views around: what scrolling shows, leaving out the clips.
  Rect scrolledArea{};
};

// Where a floating bar covers what is under it: its background (the margins around it let touches through).
Rect drawnBar(const Node& bar) {
  const Node* shown = firstBelow(bar, [](const Node& n) { return isType(n, "Background"); });
  return (shown ? *shown : bar).drawnFrame();
}

class Walker {
public:
  Walker(const AuditOptions& options, Walk& walk) : options_(options), walk_(walk) {}

  void visit(Node& node, Context context) {
    const Primitive* p = node.primitive();
    if (node.isDeferred() || isOnCoveredPage(node.environment())) return;
    if (p && !p->allowsHitTesting()) {
      // A decoration that lets touches through is still seen; a hidden view, a tab not chosen or a page
      // under another is not.
      if (!isType(node, "AllowsHitTesting")) return;
      context.touchable = false;
    }
    context.opacity *= opacityOf(node);
    if (context.opacity <= 0.01) return;
    const Rect frame = node.drawnFrame();
    if (p && !p->isTransparent()) note(node, frame, context);
    if (dynamic_cast<const ScrollViewImpl*>(p)) {
      context.visible = intersection(context.visible, frame);
      context.scrolledArea = intersection(context.scrolledArea, frame);
      context.scroller = &node;
    } else if (isType(node, "Clip")) {
      context.visible = intersection(context.visible, frame);
      context.clip = &node;
    } else if (isType(node, "Background") || isType(node, "Overlay")) {
      context.box = &node;
    }
    for (const auto& child : node.children()) visit(*child, context);
  }

private:
  void note(Node& node, const Rect& frame, const Context& context) {
    Element e;
    static_cast<Surroundings&>(e) = context;
    e.node = &node;
    e.frame = frame;
    e.visible = intersection(frame, context.visible);
    if (isEmpty(e.visible)) return;
    e.scrolledIntoView = within(frame, context.scrolledArea);
    if (auto* a = accessibilityOf(node))
      for (const auto& bar : options_.floatingBars)
        if (a->identifier() == bar) walk_.floatingBars.push_back({bar, &node, drawnBar(node)});
    if (isTapControl(node)) walk_.tappables.push_back(e);
    if (shownTextOf(node)) walk_.texts.push_back(e);
    if (imageSourceOf(node)) walk_.images.push_back(e);
    if (isType(node, "RemoteImage")) walk_.remoteImages.push_back(e);
    if (isType(node, "HStack")) walk_.rows.push_back(e);
  }

  const AuditOptions& options_;
  Walk& walk_;
};

// The presentation drawn last (a sheet, cover or alert over everything else), or null.
Node* topPresentation(Node& node) {
  Node* top = isType(node, "Presentation") ? &node : nullptr;
  for (const auto& child : node.children())
    if (Node* below = topPresentation(*child)) top = below;
  return top;
}

bool insideFloatingBar(const Walk& walk, const Element& e) {
  return std::any_of(walk.floatingBars.begin(), walk.floatingBars.end(),
                     [&](const auto& bar) { return isAncestor(bar.node, e.node); });
}

class Auditor {
public:
  Auditor(TestHost& host, Walk& walk) : host_(host), walk_(walk), window_(host.tree().windowSize()) {}

  std::vector<AuditFinding> run() {
    hitRegions();
    texts();
    pictures();
    overlaps();
    titles();
    return std::move(findings_);
  }

private:
  void add(AuditKind kind, const Element& e, std::string reason, bool lowered = false) {
    findings_.push_back({kind, elementName(*e.node), e.frame, std::move(reason), lowered});
  }

  // Whether something drawn over the element's scroll view, or a floating bar, hides the element's centre: it
  // shows once scrolled clear.
  bool coveredWhileScrolled(const Element& e) const {
    const Point centre = e.visible.center();
    for (const auto& bar : walk_.floatingBars)
      if (bar.frame.contains(centre) && !isAncestor(bar.node, e.node)) return true;
    if (!e.scroller) return false;
    Node* hit = host_.tree().root()->hitTest(centre);
    return hit && !isAncestor(e.scroller, hit);
  }

  bool usable(const Element& e) const { return e.touchable && e.scrolledIntoView && e.node->environment().isEnabled; }

  void hitRegions() {
    for (const Element& e : walk_.tappables) {
      if (!usable(e)) continue;
      const Point centre = e.visible.center();
      Node* hit = host_.tree().root()->hitTest(centre);
      const bool reaches = hit && (hit == e.node || isAncestor(e.node, hit));
      if (!reaches) {
        // Under a floating bar the overlap check says why.
        const bool underBar = std::any_of(walk_.floatingBars.begin(), walk_.floatingBars.end(),
                                          [&](const auto& bar) { return bar.frame.contains(centre); });
        if (underBar && !insideFloatingBar(walk_, e)) continue;
        // Scrolled under a bar pinned over the scroll view (a header, a basket bar): scrolling shows it.
        if (hit && e.scroller && !isAncestor(e.scroller, hit)) continue;
        const bool outerTakesIt =
            hit && std::any_of(walk_.tappables.begin(), walk_.tappables.end(), [&](const Element& outer) {
              return isAncestor(outer.node, e.node) && (hit == outer.node || isAncestor(outer.node, hit));
            });
        add(AuditKind::HitRegion, e,
            hit ? "a tap at its centre reaches " + elementName(*hit) + " drawn over it"
                : "a tap at its centre reaches nothing",
            outerTakesIt);
        continue;
      }
      // The area that answers the element's taps, measured through its centre: a small control answers around
      // its frame where no other control's frame or cover takes the tap; the window's edge extends it.
      const Point middle = e.visible.center();
      const double halfWidth = e.visible.width() / 2, halfHeight = e.visible.height() / 2;
      const double width = reach(e, middle, {-1, 0}, halfWidth) + reach(e, middle, {1, 0}, halfWidth);
      const double height = reach(e, middle, {0, -1}, halfHeight) + reach(e, middle, {0, 1}, halfHeight);
      if (width + kSlack < kSmallestTapTarget || height + kSlack < kSmallestTapTarget)
        add(AuditKind::HitRegion, e,
            "its tappable area is " + points(width) + " x " + points(height) + " pt, under 44 x 44");
    }
  }

  // How far from `middle` along `direction` taps still go to the element, from `half` (its own frame) up to
  // half the smallest target; beyond the window's edge a finger still lands on the edge.
  double reach(const Element& e, Point middle, Point direction, double half) const {
    const double wanted = kSmallestTapTarget / 2;
    if (half >= wanted) return half;
    double reached = half;
    for (double d = half + kReachStep;; d += kReachStep) {
      const double at = std::min(d, wanted - kReachStep / 4);
      const Point p{middle.x + direction.x * at, middle.y + direction.y * at};
      if (p.x < 0 || p.y < 0 || p.x >= window_.width || p.y >= window_.height) return wanted;
      Node* target = tapTargetAt(*host_.tree().root(), p);
      if (!target || (target != e.node && !isAncestor(e.node, target))) return reached;
      if (d >= wanted) return wanted;
      reached = at;
    }
  }

  // Whether the text is cut by the bottom of the scroll view around it with less than a line of it hidden and nothing
  // of the content past it: the scroll view scrolls only a part-line further, so what shows is a sliced line with no
  // sign that more is there (a row cut among rows that go on, or a long text that runs on, are what lists show).
  bool cutAtScrollEnd(const Element& e) const {
    const auto* scroller = e.scroller ? dynamic_cast<const ScrollViewImpl*>(e.scroller->primitive()) : nullptr;
    if (!scroller || !scroller->isVertical()) return false;
    const Rect box = e.scroller->drawnFrame();
    const double hidden = e.frame.maxY() - box.maxY();
    if (e.frame.minY() < box.minY() - kSlack || e.frame.minY() >= box.maxY() - kSlack || hidden <= kSlack) return false;
    const TextLayout& layout = *shownTextOf(*e.node)->layout;
    const double line = e.frame.height() / std::max(1, layout.lineCount());
    const auto state = ScrollViewImpl::scrollState(*e.scroller);
    const double further = state.contentSize.height - e.scroller->frame().height() - state.offset.y;
    return hidden < line && further <= hidden + kSlack;
  }

  void texts() {
    for (const Element& e : walk_.texts) {
      if (!e.scrolledIntoView && !coveredWhileScrolled(e) && cutAtScrollEnd(e))
        add(AuditKind::ClippedText, e,
            "cut by the bottom of the scroll view around it, which scrolls only the rest of its last line into view");
      if (!e.scrolledIntoView || coveredWhileScrolled(e)) continue;
      auto shown = shownTextOf(*e.node);
      const TextLayout& layout = *shown->layout;
      if (layout.isTruncated() && !layout.style().lineLimit)
        add(AuditKind::ClippedText, e,
            "cut short at " + std::to_string(layout.lineCount()) + (layout.lineCount() == 1 ? " line" : " lines") +
                " in a frame " + points(e.frame.height()) + " pt high, with no line limit");
      else if (e.clip && !within(e.frame, e.clip->drawnFrame()))
        add(AuditKind::ClippedText, e, "cut by the clip of the view around it");
      else if (e.box && !within(e.frame, e.box->drawnFrame()))
        add(AuditKind::ClippedText, e, "drawn outside the box it sits in");
      if (e.node->environment().isEnabled && !overPicture(e)) contrast(e, *shown);
    }
  }

  // Whether a picture lies under the whole text: what is behind it then depends on a photograph and on whether
  // it has arrived, which a contrast read from the frame cannot judge alike from run to run.
  bool overPicture(const Element& text) const {
    auto under = [&](const Element& picture) {
      return picture.node != text.node && within(text.visible, picture.frame);
    };
    return std::any_of(walk_.images.begin(), walk_.images.end(), under) ||
           std::any_of(walk_.remoteImages.begin(), walk_.remoteImages.end(), under);
  }

  // The window as drawn, once, at one pixel per point.
  struct Frame {
    cairo_surface_t* surface = nullptr;
    ~Frame() {
      if (surface) cairo_surface_destroy(surface);
    }
  };

  cairo_surface_t* frame() {
    if (!frame_.surface) frame_.surface = CairoPainter().render(host_.shownDrawing(), 1);
    return frame_.surface;
  }

  // The colour covering most of `box` in the drawn window, leaving out colours near `ink` (the text's own).
  std::optional<Color> background(const Rect& box, const Color& ink) {
    cairo_surface_t* surface = frame();
    if (!surface) return std::nullopt;
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int x0 = std::clamp(int(std::floor(box.minX())), 0, width),
              x1 = std::clamp(int(std::ceil(box.maxX())), 0, width);
    const int y0 = std::clamp(int(std::floor(box.minY())), 0, height),
              y1 = std::clamp(int(std::ceil(box.maxY())), 0, height);
    std::map<std::uint32_t, int> counts;
    int total = 0;
    for (int y = y0; y < y1; ++y) {
      auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      for (int x = x0; x < x1; ++x, ++total) ++counts[row[x] & 0xffffff];
    }
    auto near = [&](std::uint32_t rgb) {
      const double r = ((rgb >> 16) & 0xff) / 255.0, g = ((rgb >> 8) & 0xff) / 255.0, b = (rgb & 0xff) / 255.0;
      return std::abs(r - ink.red) < 0.06 && std::abs(g - ink.green) < 0.06 && std::abs(b - ink.blue) < 0.06;
    };
    std::optional<std::uint32_t> best;
    int bestCount = 0;
    for (const auto& [rgb, count] : counts)
      if (count > bestCount && count >= total * kNegligibleShare && !near(rgb)) best = rgb, bestCount = count;
    if (!best) return std::nullopt;
    return Color::hex(*best);
  }

  static double luminance(const Color& c) {
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
  }

  void contrast(const Element& e, const ShownText& shown) {
    const double alpha = shown.color.alpha * e.opacity;
    if (alpha <= 0.01) return;
    auto behind = background(e.visible, shown.color);
    if (!behind) return;
    // The text's colour as it lands on what is behind it.
    const Color ink(shown.color.red * alpha + behind->red * (1 - alpha),
                    shown.color.green * alpha + behind->green * (1 - alpha),
                    shown.color.blue * alpha + behind->blue * (1 - alpha));
    const double a = luminance(ink), b = luminance(*behind);
    const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    const double size = shown.font.size * shown.layout->scale();
    const bool large = size >= 18 || (size >= 14 && shown.font.weight >= FontWeight::Bold);
    const double required = large ? kLargeTextContrast : kNormalTextContrast;
    if (ratio + kContrastTolerance < required)
      add(AuditKind::Contrast, e,
          "contrast " + points(ratio) + ":1 of " + ink.hexString() + " on " + behind->hexString() + ", under " +
              points(required) + ":1 for " + (large ? "large" : "normal") + " text");
  }

  void pictures() {
    for (const Element& e : walk_.images) {
      if (!e.scrolledIntoView || coveredWhileScrolled(e)) continue;
      const ImageSource& source = *imageSourceOf(*e.node);
      if ((source.kind == ImageSource::Kind::Asset || source.kind == ImageSource::Kind::Symbol) &&
          !AssetCatalog::current().imageSize(source)) {
        add(AuditKind::Pictures, e, "its picture \"" + source.name + "\" is in no catalogue");
        continue;
      }
      if (!drawsAnything(e)) add(AuditKind::Pictures, e, "it drew nothing in its frame");
    }
    for (const Element& e : walk_.remoteImages)
      if (e.scrolledIntoView && e.node->children().empty())
        add(AuditKind::Pictures, e, "it shows neither its picture nor a placeholder");
  }

  // Whether the image alone leaves a pixel that is not clear inside its frame.
  bool drawsAnything(const Element& e) const {
    DisplayList alone;
    alone.size = window_;
    alone.background = Color(0, 0, 0, 0);
    e.node->primitive()->draw(*e.node, alone);
    // The image draws in its own layout space: the transforms around it only move where that lands.
    const Rect box = e.node->frame();
    const int width = std::max(1, int(std::ceil(box.width()))), height = std::max(1, int(std::ceil(box.height())));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -box.minX(), -box.minY());
    CairoPainter().paint(alone, cr, 1);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    bool drawn = false;
    for (int y = 0; y < height && !drawn; ++y) {
      auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      for (int x = 0; x < width && !drawn; ++x) drawn = (row[x] >> 24) != 0;
    }
    cairo_surface_destroy(surface);
    return drawn;
  }

  void overlaps() {
    std::vector<const Element*> controls;
    for (const Element& e : walk_.tappables)
      if (usable(e)) controls.push_back(&e);
    for (std::size_t i = 0; i < controls.size(); ++i)
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        const Element& a = *controls[i];
        const Element& b = *controls[j];
        if (isAncestor(a.node, b.node) || isAncestor(b.node, a.node)) continue;
        // Content scrolled under a control pinned over its scroll view moves clear of it.
        if ((a.scroller && !isAncestor(a.scroller, b.node)) || (b.scroller && !isAncestor(b.scroller, a.node)))
          continue;
        if (insideFloatingBar(walk_, a) != insideFloatingBar(walk_, b)) continue;
        // A clip around a control cuts what answers its taps as well as what it draws.
        if (isEmpty(intersection(a.visible, b.visible))) continue;
        add(AuditKind::Overlap, b, "its frame overlaps that of " + elementName(*a.node));
      }
    for (const auto& [bar, barNode, barFrame] : walk_.floatingBars)
      for (const Element& e : walk_.tappables) {
        if (!e.touchable || !e.node->environment().isEnabled || insideFloatingBar(walk_, e)) continue;
        if (isEmpty(intersection(e.visible, barFrame))) continue;
        // How far the scroll view around it can still move it up.
        double lift = 0;
        for (const Node* n = e.scroller; n; n = n->parent())
          if (auto* scroller = dynamic_cast<const ScrollViewImpl*>(n->primitive());
              scroller && scroller->isVertical()) {
            const auto state = ScrollViewImpl::scrollState(*n);
            lift = std::max(0.0, state.contentSize.height - n->frame().height() - state.offset.y);
            break;
          }
        if (e.frame.maxY() - lift > barFrame.minY() + kSlack)
          add(AuditKind::Overlap, e,
              "drawn under " + bar +
                  (lift > 0 ? ", and a scroll lifts it only " + points(lift) + " pt"
                            : ", with nothing to scroll it clear"));
      }
  }

  // A row with spacers on both sides of a text (a bar with its title between them) wants the title at the
  // row's centre; a button on one side only pushes it off.
  void titles() {
    for (const Element& row : walk_.rows) {
      if (!row.scrolledIntoView || row.frame.width() < window_.width * kBarShareOfWidth) continue;
      std::vector<Node*> items = row.node->layoutChildren();
      for (std::size_t i = 1; i + 1 < items.size(); ++i) {
        auto spacer = [](const Node* n) { return isType(*n, "Spacer"); };
        if (!spacer(items[i - 1]) || !spacer(items[i + 1]) || items.size() < 4) continue;
        const Node* title = firstBelow(*items[i], [](const Node& n) { return shownTextOf(n).has_value(); });
        if (!title) continue;
        const double off = title->drawnFrame().center().x - row.frame.center().x;
        if (std::abs(off) <= kTitleOffCentre) continue;
        Element e = row;
        e.node = const_cast<Node*>(title);
        e.frame = title->drawnFrame();
        add(AuditKind::Layout, e,
            "the bar's title sits " + points(std::abs(off)) + " pt " + (off < 0 ? "left" : "right") +
                " of the bar's centre");
      }
    }
  }

  TestHost& host_;
  Walk& walk_;
  Size window_;
  Frame frame_;
  std::vector<AuditFinding> findings_;
};

}  // namespace

std::string_view auditKindName(AuditKind kind) {
  switch (kind) {
    case AuditKind::HitRegion:
      return "hit region";
    case AuditKind::ClippedText:
      return "clipped text";
    case AuditKind::Contrast:
      return "contrast";
    case AuditKind::Pictures:
      return "pictures";
    case AuditKind::Overlap:
      return "overlap";
    case AuditKind::Layout:
      return "layout";
  }
  return {};
}

std::vector<AuditFinding> auditScreen(TestHost& host, const AuditOptions& options) {
  host.settle();
  Node* root = host.tree().root();
  if (!root) return {};
  Walk walk;
  Walker walker(options, walk);
  Context context;
  const Size window = host.tree().windowSize();
  // The on-screen keyboard covers the bottom of the window while it shows: what is under it is out of sight until
  // a scroll brings it up or the keyboard goes.
  context.visible = Rect{{0, 0}, Size{window.width, std::max(0.0, window.height - host.tree().keyboardHeight())}};
  context.scrolledArea = context.visible;
  // Whatever is presented last covers the rest.
  Node* top = topPresentation(*root);
  if (top) {
    // The floating bars of the page under it are covered too; those inside it are found on its walk.
    walker.visit(*top, context);
  } else {
    walker.visit(*root, context);
  }
  return Auditor(host, walk).run();
}

}  // namespace platform::ui
