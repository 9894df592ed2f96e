/*
 * Turns an HTML string into display-list commands by way of litehtml. The constructor bounds and
 * parses the page, layout places it at a width and remembers the height, and paint has litehtml
 * draw through container callbacks that append to the caller's list. Pictures take a loop of their
 * own: litehtml names them, the owner is asked for each address, and providePicture stores the
 * answer and voids the remembered width. Since paint does no layout itself, layout has to run
 * before it, and again after a picture arrives. A refused page has no document, and the methods
 * then give zero or empty results.
 */
#include "platform/web/HtmlDocument.h"

#include <litehtml/litehtml.h>
#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/foundation/Text.h"
#include "platform/ui/render/ImageData.h"
#include "platform/ui/text/FontTable.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/web/DefaultStyleSheet.h"
#include "platform/web/HtmlBounds.h"
#include "platform/web/HtmlTextMeasure.h"
#include "platform/web/WebNavigationPolicy.h"

namespace platform::web {

// A font the page asked for, by the handle the layout engine keeps (the container below holds them).
struct HtmlFont {
  ui::Font font;
  bool underline = false;
  bool strikethrough = false;
  // Kept because draw_text needs the same descent that litehtml used to size the line.
  litehtml::font_metrics metrics;
};

namespace {

// The phone's screen, which media queries see.
constexpr int kHtmlDeviceWidth = 390;
constexpr int kHtmlDeviceHeight = 844;
constexpr int kHtmlDefaultFontSize = 16;
constexpr const char* kMissingPicture = "Picture not shown";

ui::Color colorOf(const litehtml::web_color& c) {
  return ui::Color::rgb(c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

ui::Rect rectOf(const litehtml::position& p, ui::Point origin = {}) {
  return ui::Rect{{origin.x + p.x, origin.y + p.y}, {double(p.width), double(p.height)}};
}

// CSS weights fall into bands: 100 is Thin, 200 and 300 are Light, 400 Regular, 700 Bold, 800 and
// 900 Heavy.
ui::FontWeight weightOf(int weight) {
  if (weight <= 150) return ui::FontWeight::Thin;
  if (weight <= 350) return ui::FontWeight::Light;
  if (weight <= 450) return ui::FontWeight::Regular;
  if (weight <= 550) return ui::FontWeight::Medium;
  if (weight <= 650) return ui::FontWeight::Semibold;
  if (weight <= 750) return ui::FontWeight::Bold;
  return ui::FontWeight::Heavy;
}

// The app's own families by name; the generic ones by their design; anything else the system font.
ui::Font fontFor(const std::string& faces, int size, int weight, bool italic) {
  // The string is the whole font-family list, and the order of these tests decides, not the order
  // in the list: "Courier New, serif" is monospaced. "Arial, sans-serif" contains "serif" as well,
  // hence the second test on that branch, which leaves it the system font.
  auto lower = foundation::text::lowercased(faces);
  ui::Font font = ui::Font::system(size, weightOf(weight));
  if (lower.find("gilroy") != std::string::npos) {
    // The weight is carried by the face name here: 400 picks Regular, 500 Medium, 600 SemiBold,
    // and 700 or more Bold.
    const char* name = weight >= 650   ? "Gilroy-Bold"
                       : weight >= 550 ? "Gilroy-SemiBold"
                       : weight >= 450 ? "Gilroy-Medium"
                                       : "Gilroy-Regular";
    font = ui::Font::custom(name, size);
  } else if (lower.find("monospace") != std::string::npos || lower.find("courier") != std::string::npos) {
    font.design = ui::FontDesign::Monospaced;
  } else if (lower.find("serif") != std::string::npos && lower.find("sans-serif") == std::string::npos) {
    font.design = ui::FontDesign::Serif;
  }
  // Set last, because the custom branch replaces the whole font.
  font.italic = italic;
  return font;
}

// litehtml works in whole units, so ascent and descent are rounded up to leave room for the
// glyphs: 14.2 and 3.6 become 15 and 4, a height of 19. The x height is taken as half the measured
// height of "x", and at least 1.
litehtml::font_metrics metricsOf(const ui::Font& font, HtmlTextMeasure& measure) {
  litehtml::font_metrics fm;
  const auto [ascent, descent] = measure.ascentAndDescent(font);
  fm.ascent = static_cast<int>(std::ceil(ascent));
  fm.descent = static_cast<int>(std::ceil(descent));
  fm.height = fm.ascent + fm.descent;
  fm.x_height = std::max(1, static_cast<int>(measure.size("x", font).height / 2));
  fm.draw_spaces = false;
  return fm;
}

}  // namespace

// litehtml's callbacks: fonts and text measured by Pango, drawing turned into display-list commands, pictures
// asked for through the document's owner.
class HtmlContainer final : public litehtml::document_container {
public:
  HtmlContainer(std::string base, HtmlDocument::PictureRequest request)
      : base_(std::move(base)), requestPicture_(std::move(request)) {
    // The master sheet has to be in the context before parse creates a document from it.
    context_.load_master_stylesheet(defaultStyleSheet());
  }

  // The engine builds and lays out its tree by recursion and matches styles at a cost that grows with the page's
  // rules and elements: a page is bounded in depth, size and style before it sees it, or not shown at all.
  void parse(const std::string& html) {
    auto page = boundedPage(html);
    if (page.refusal) {
      // document_ stays null, which the public methods test before they use it.
      refusal_ = std::move(page.refusal);
      return;
    }
    // litehtml calls back into this container while it builds the tree, for fonts, the title and
    // the like, so the members those callbacks use must be ready by now.
    document_ = litehtml::document::createFromUTF8(page.html.c_str(), this, &context_);
    if (!document_) return;
    // Records which pictures are img elements, so that draw_background can tell them from CSS
    // backgrounds. The addresses go through pictureAddress there too, and so compare equal.
    for (const auto& image : document_->root()->select_all(litehtml::tstring("img[src]")))
      if (auto address = pictureAddress(image->get_attr("src", ""), nullptr); !address.empty())
        imageElements_.insert(address);
  }

  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override {
    auto entry = std::make_unique<HtmlFont>();
    // A missing face name or a size of zero or less falls back to the defaults instead of failing.
    entry->font = fontFor(faceName ? faceName : "", size > 0 ? size : kHtmlDefaultFontSize, weight,
                          italic == litehtml::fontStyleItalic);
    entry->underline = decoration & litehtml::font_decoration_underline;
    entry->strikethrough = decoration & litehtml::font_decoration_linethrough;
    entry->metrics = metricsOf(entry->font, measure_);
    // The blanks between the words of a link carry its underline too.
    entry->metrics.draw_spaces = entry->underline || entry->strikethrough;
    if (fm) *fm = entry->metrics;
    fonts_.push_back(std::move(entry));
    // The handle is the entry's address. It stays valid as the vector grows, since the vector
    // moves only the owning pointers.
    return reinterpret_cast<litehtml::uint_ptr>(fonts_.back().get());
  }
  // litehtml's document releases its fonts as it is destroyed. Members go in reverse order, so
  // fonts_ is gone before document_, and this must not touch the handle.
  void delete_font(litehtml::uint_ptr) override {}  // kept until the document goes

  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
    auto* font = reinterpret_cast<HtmlFont*>(hFont);
    if (!font || !text) return 0;
    // litehtml places words at whole points: rounding up each word and each blank between them would add about a
    // point to every gap (half again the width of a blank); to the nearest point, the gaps keep the text's own.
    return static_cast<int>(std::lround(measure_.size(text, font->font).width));
  }

  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                 litehtml::web_color color, const litehtml::position& pos) override {
    auto* font = reinterpret_cast<HtmlFont*>(hFont);
    auto* list = reinterpret_cast<ui::DisplayList*>(hdc);
    if (!font || !list || !text || !*text) return;
    ui::TextRun run{.text = text, .font = font->font, .color = colorOf(color)};
    run.underline = font->underline;
    run.strikethrough = font->strikethrough;
    ui::ParagraphStyle style;
    style.font = font->font;
    style.color = colorOf(color);
    auto layout = ui::TextLayout::make(ui::AttributedText(std::vector<ui::TextRun>{run}), style, std::nullopt);
    // The text is aligned by baseline, not by its top, because the rounded metrics and Pango's
    // layout differ. With a box bottom at 120 and a descent of 4 the baseline is 116; if the
    // layout's own baseline is 15 down, it is drawn at 101. Pango counts in units of
    // 1/PANGO_SCALE, hence the division.
    double baseline = pos.bottom() - font->metrics.descent;
    double layoutBaseline = double(pango_layout_get_baseline(layout->pangoLayout())) / PANGO_SCALE;
    list->add(ui::draw::Text{layout, {double(pos.x), baseline - layoutBaseline}});
  }

  // Multiplied before dividing, since 96 / 72 alone would be 1 in whole numbers: 12pt gives 16 and
  // 10pt gives 13.
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return kHtmlDefaultFontSize; }
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }

  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
    auto* list = reinterpret_cast<ui::DisplayList*>(hdc);
    if (!list) return;
    ui::Rect box = rectOf(marker.pos);
    ui::Color color = colorOf(marker.color);
    switch (marker.marker_type) {
      case litehtml::list_style_type_none:
        return;
      case litehtml::list_style_type_circle:
        list->add(ui::draw::Stroke{ui::Shape{.kind = ui::Shape::Kind::Ellipse, .rect = box}, color,
                                   ui::StrokeStyle{.lineWidth = 1}});
        return;
      case litehtml::list_style_type_square:
        list->add(ui::draw::Fill{ui::Shape{.kind = ui::Shape::Kind::Rect, .rect = box}, color});
        return;
      case litehtml::list_style_type_disc:
        list->add(ui::draw::Fill{ui::Shape{.kind = ui::Shape::Kind::Ellipse, .rect = box}, color});
        return;
      default:
        // Numbered markers come as text through draw_text.
        return;
    }
  }

  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override {
    auto address = pictureAddress(src, baseurl);
    // An address is asked for once: it is skipped while a request is pending, and also after an
    // answer, even a null one.
    if (address.empty() || pictures_.count(address) || requested_.count(address)) return;
    // Recorded before the call, so that an answer given from inside the request finds the entry
    // and clears it.
    requested_.insert(address);
    if (requestPicture_) requestPicture_(address);
  }

  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override {
    auto found = pictures_.find(pictureAddress(src, baseurl));
    // Until the picture arrives, or if it came as null, it has no size of its own, so its arrival
    // can change the layout.
    if (found == pictures_.end() || !found->second) {
      sz.width = sz.height = 0;
      return;
    }
    sz.width = static_cast<int>(std::lround(found->second->size().width));
    sz.height = static_cast<int>(std::lround(found->second->size().height));
  }

  // Pictures of img elements are painted through here as well as CSS backgrounds: first the
  // colour, then the picture over it.
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    auto* list = reinterpret_cast<ui::DisplayList*>(hdc);
    if (!list) return;
    ui::Rect clip = rectOf(bg.clip_box);
    if (bg.color.alpha > 0) {
      ui::Shape shape{.kind = ui::Shape::Kind::Rect, .rect = clip};
      if (bg.border_radius.top_left_x > 0) {
        shape.kind = ui::Shape::Kind::RoundedRect;
        // The top left radius serves all four corners and is held to half the shorter side: a
        // radius of 50 on a 40 by 20 box becomes 10.
        shape.cornerRadius = std::min<double>(bg.border_radius.top_left_x, std::min(clip.width(), clip.height()) / 2);
      }
      list->add(ui::draw::Fill{shape, colorOf(bg.color)});
    }
    if (bg.image.empty()) return;
    auto found = pictures_.find(pictureAddress(bg.image.c_str(), bg.baseurl.c_str()));
    // Not here yet: only the colour is drawn. One that came but cannot be shown is marked in the
    // next step, and only for an img element; a CSS background just stays without its picture.
    if (found == pictures_.end()) return;
    if (!found->second || found->second->refused()) {
      if (imageElements_.count(found->first)) drawMissingPicture(*list, clip);
      return;
    }
    ui::ImageSource source{.kind = ui::ImageSource::Kind::Bytes, .name = found->first};
    source.decoded = found->second;
    ui::Rect frame{{double(bg.position_x), double(bg.position_y)},
                   {double(bg.image_size.width), double(bg.image_size.height)}};
    // The picture's frame may reach beyond the box, so it is drawn between a clip and its matching
    // pop.
    list->add(ui::draw::PushClip{ui::Shape{.kind = ui::Shape::Kind::Rect, .rect = clip}});
    list->add(ui::draw::Image{source, frame, ui::ContentMode::Stretch});
    list->add(ui::draw::PopClip{});
  }

  // A picture of the page that came but cannot be shown (broken, or refused for what it would cost) keeps the
  // room the page gave it, marked as such.
  void drawMissingPicture(ui::DisplayList& list, const ui::Rect& box) {
    if (!(box.width() > 0 && box.height() > 0)) return;
    list.add(ui::draw::Fill{ui::Shape{.kind = ui::Shape::Kind::Rect, .rect = box}, ui::Color::rgb(0.95, 0.95, 0.95)});
    const ui::Font font = ui::Font::system(12);
    ui::ParagraphStyle style;
    style.font = font;
    style.color = ui::Color::rgb(0.42, 0.42, 0.42);
    auto layout = ui::TextLayout::make(ui::AttributedText(kMissingPicture), style, std::nullopt);
    // The label needs 4 points free on each side and 2 above and below, so a label 100 wide wants
    // a box of at least 108. In a smaller box the grey fill stands alone.
    if (layout->size().width + 8 > box.width() || layout->size().height + 4 > box.height()) return;
    list.add(ui::draw::Text{layout, {box.midX() - layout->size().width / 2, box.midY() - layout->size().height / 2}});
  }

  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                    bool) override {
    auto* list = reinterpret_cast<ui::DisplayList*>(hdc);
    if (!list) return;
    // Each visible side is a filled strip just inside the box's edge: a right border of 2 on a box
    // ending at 100 starts at 98. Strips overlap in the corners, where the later call covers the
    // earlier.
    auto side = [list](const litehtml::border& border, ui::Rect rect) {
      if (border.width <= 0 || border.style == litehtml::border_style_none ||
          border.style == litehtml::border_style_hidden || border.color.alpha == 0)
        return;
      list->add(ui::draw::Fill{ui::Shape{.kind = ui::Shape::Kind::Rect, .rect = rect}, colorOf(border.color)});
    };
    ui::Rect box = rectOf(draw_pos);
    side(borders.top, {{box.minX(), box.minY()}, {box.width(), double(borders.top.width)}});
    side(borders.bottom,
         {{box.minX(), box.maxY() - borders.bottom.width}, {box.width(), double(borders.bottom.width)}});
    side(borders.left, {{box.minX(), box.minY()}, {double(borders.left.width), box.height()}});
    side(borders.right, {{box.maxX() - borders.right.width, box.minY()}, {double(borders.right.width), box.height()}});
  }

  void set_caption(const litehtml::tchar_t* caption) override { title_ = caption ? caption : ""; }
  void set_base_url(const litehtml::tchar_t* base_url) override {
    if (!base_url) return;
    // Resolved against the current base, which stays as it is if that fails. Picture and link
    // addresses both depend on the result.
    if (auto resolved = resolveAddress(base_, base_url)) base_ = *resolved;
  }
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    if (tt == litehtml::text_transform_uppercase) text = foundation::text::uppercased(text);
    if (tt == litehtml::text_transform_lowercase) text = foundation::text::lowercased(text);
    if (tt == litehtml::text_transform_capitalize) text = foundation::text::capitalized(text);
  }
  // Outside style sheets are not fetched: the page's own style elements and attributes style it.
  void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
    // This callback gets no drawing handle, so it uses the list paint has set and does nothing
    // outside painting.
    if (!painting_) return;
    painting_->add(ui::draw::PushClip{ui::Shape{.kind = ui::Shape::Kind::Rect, .rect = rectOf(pos)}});
    ++openClips_;
  }
  void del_clip() override {
    // The count keeps this from popping a clip that set_clip did not push, such as one the caller
    // had open on the same list.
    if (!painting_ || openClips_ == 0) return;
    painting_->add(ui::draw::PopClip{});
    --openClips_;
  }
  void get_client_rect(litehtml::position& client) const override {
    // Before the first layout width_ is 0 and the device width stands in.
    client = litehtml::position(0, 0, width_ > 0 ? width_ : kHtmlDeviceWidth, kHtmlDeviceHeight);
  }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    // Null leaves litehtml to create its own element for the tag.
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    // The viewport follows the layout width while the device size stays fixed, so width queries
    // can change their answer from one layout to the next.
    media.width = width_ > 0 ? width_ : kHtmlDeviceWidth;
    media.height = kHtmlDeviceHeight;
    media.device_width = kHtmlDeviceWidth;
    media.device_height = kHtmlDeviceHeight;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "en";
    culture = "";
  }

  // Resolves in two steps: the given base against the page's, then the source against that. A base
  // that cannot be resolved gives way to the page's own. An empty result means there is no usable
  // address; otherwise it is the key shared by pictures_, requested_ and imageElements_.
  std::string pictureAddress(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl) const {
    if (!src || !*src) return {};
    std::string base = baseurl && *baseurl ? resolveAddress(base_, baseurl).value_or(base_) : base_;
    return resolveAddress(base, src).value_or("");
  }

  HtmlTextMeasure measure_;
  litehtml::context context_;
  litehtml::document::ptr document_;
  std::optional<std::string> refusal_;
  std::string base_;
  std::string title_;
  HtmlDocument::PictureRequest requestPicture_;
  std::vector<std::unique_ptr<HtmlFont>> fonts_;
  // A null value means the answer came without a picture; a missing key means no answer yet.
  std::map<std::string, std::shared_ptr<const ui::ImageData>> pictures_;
  std::set<std::string> requested_;
  // The addresses of the page's img elements.
  std::set<std::string> imageElements_;
  int width_ = 0;
  // Set only while paint runs; the list belongs to the caller.
  ui::DisplayList* painting_ = nullptr;
  int openClips_ = 0;
};

HtmlDocument::HtmlDocument(const std::string& html, std::string baseAddress, PictureRequest requestPicture)
    : container_(std::make_unique<HtmlContainer>(std::move(baseAddress), std::move(requestPicture))) {
  container_->parse(html);
}

// Defaulted here, where HtmlContainer is complete, as destroying the pointer to it requires.
HtmlDocument::~HtmlDocument() = default;

double HtmlDocument::layout(double width) {
  if (!container_->document_) return 0;
  // The same width again costs nothing; providePicture resets the stored width to force a new
  // pass.
  if (width == laidOutWidth_) return height_;
  laidOutWidth_ = width;
  // Cut to whole units and kept at 1 or more: 390.7 lays out at 390. It must be set before
  // media_changed, which reads it back through get_media_features.
  container_->width_ = std::max(1, static_cast<int>(width));
  container_->document_->media_changed();
  container_->document_->render(container_->width_);
  height_ = container_->document_->height();
  return height_;
}

void HtmlDocument::paint(ui::DisplayList& list, ui::Point origin) const {
  if (!container_->document_) return;
  container_->painting_ = &list;
  // Clips are counted afresh for this pass, and those still open after drawing are popped below,
  // so the caller's list gets back balanced.
  container_->openClips_ = 0;
  litehtml::position clip(0, 0, container_->width_, static_cast<int>(std::ceil(height_)));
  container_->document_->draw(reinterpret_cast<litehtml::uint_ptr>(&list), static_cast<int>(origin.x),
                              static_cast<int>(origin.y), &clip);
  while (container_->openClips_ > 0) container_->del_clip();
  // The list may not outlive this call, so no later callback may reach it.
  container_->painting_ = nullptr;
}

void HtmlDocument::providePicture(const std::string& address, std::shared_ptr<const ui::ImageData> picture) {
  container_->requested_.erase(address);
  container_->pictures_[address] = std::move(picture);
  // No offered width should equal -1, so the next layout runs again even at the old width and
  // takes in the picture's size.
  laidOutWidth_ = -1;
}

const std::string& HtmlDocument::title() const { return container_->title_; }
const std::optional<std::string>& HtmlDocument::refusal() const { return container_->refusal_; }
// A base address set by the page replaces the one given to the constructor.
const std::string& HtmlDocument::baseAddress() const { return container_->base_; }

namespace {

// Where an element's content lies: an inline element (a link in a line of text) has no box of its own, so
// its frame is the union of its pieces' boxes.
ui::Rect placedFrameOf(const litehtml::element::ptr& element) {
  // Walks the pieces with a stack of its own instead of recursion. A link broken over two lines,
  // with pieces at (200, 0) of 100 by 20 and (0, 20) of 80 by 20, gets the frame (0, 0) of 300 by
  // 40.
  std::vector<litehtml::element::ptr> pending{element};
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  while (!pending.empty()) {
    auto current = pending.back();
    pending.pop_back();
    std::size_t count = current->get_children_count();
    // A leaf or a non-inline element counts by its own box, and its children are then not visited.
    if (count == 0 || current->get_display() != litehtml::display_inline) {
      auto placed = current->get_placement();
      if (placed.width > 0 && placed.height > 0) {
        if (!any) {
          minX = placed.x, minY = placed.y, maxX = placed.right(), maxY = placed.bottom();
          any = true;
        } else {
          minX = std::min<double>(minX, placed.x), minY = std::min<double>(minY, placed.y);
          maxX = std::max<double>(maxX, placed.right()), maxY = std::max<double>(maxY, placed.bottom());
        }
        continue;
      }
    }
    // Reached for inline parents, and for elements whose own box is empty but whose children may
    // still have one.
    for (std::size_t i = 0; i < count; ++i) pending.push_back(current->get_child(static_cast<int>(i)));
  }
  // Nothing had an area, so the element's own placement is returned, empty or not.
  if (!any) return rectOf(element->get_placement());
  return ui::Rect{{minX, minY}, {maxX - minX, maxY - minY}};
}

}  // namespace

std::vector<HtmlDocument::Link> HtmlDocument::links() const {
  std::vector<Link> links;
  if (!container_->document_) return links;
  for (const auto& anchor : container_->document_->root()->select_all(litehtml::tstring("a[href]"))) {
    Link link;
    link.href = anchor->get_attr("href", "");
    // An address that cannot be resolved is reported as the page wrote it.
    link.address = resolveAddress(container_->base_, link.href).value_or(link.href);
    anchor->get_text(link.text);
    link.text = foundation::text::trimmingWhitespaceAndNewlines(link.text);
    // Frames are in the page's own coordinates from the last layout; an origin given to paint is
    // not included.
    link.frame = placedFrameOf(anchor);
    links.push_back(std::move(link));
  }
  return links;
}

namespace {

void collectVisibleText(const litehtml::element::ptr& element, std::string& out) {
  if (!element) return;
  // Hidden elements are left out with everything inside them, such as the head and scripts, which
  // the default sheet hides.
  if (element->get_display() == litehtml::display_none) return;
  std::size_t count = element->get_children_count();
  if (count == 0) {
    litehtml::tstring text;
    element->get_text(text);
    out += text;
    return;
  }
  bool block =
      element->get_display() == litehtml::display_block || element->get_display() == litehtml::display_list_item;
  // Recursion here is as deep as the tree, which boundedPage has limited.
  for (std::size_t i = 0; i < count; ++i) collectVisibleText(element->get_child(static_cast<int>(i)), out);
  // Ends a block's text with one line break only: a paragraph inside a div gives "a\n", since the
  // div finds the break already there. Empty blocks at the start add none.
  if (block && !out.empty() && out.back() != '\n') out += '\n';
}

}  // namespace

std::string HtmlDocument::visibleText() const {
  std::string text;
  if (container_->document_) collectVisibleText(container_->document_->root(), text);
  return text;
}

}  // namespace platform::web
