/*
 * Describes an image as a value and turns it into a leaf node that measures and draws it. The
 * factories fill in a source, the modifiers change one field on a copy, and makeView() wraps the
 * result in a primitive. Layout looks up a size for the source, and drawing records an entry in
 * the display list.
 */
#include "platform/ui/views/Image.h"

#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/render/ImageProvider.h"
#include "platform/ui/text/Font.h"

namespace platform::ui {

namespace {
// A system symbol is drawn at the size of the surrounding font.
constexpr double kSymbolReferenceSize = 17;
}  // namespace

Image Image::systemName(std::string name) {
  Image i;
  i.source_ = {ImageSource::Kind::Symbol, std::move(name), nullptr};
  return i;
}
Image Image::url(std::string url) {
  Image i;
  i.source_ = {ImageSource::Kind::Url, std::move(url), nullptr};
  return i;
}
Image Image::bytes(std::shared_ptr<const std::vector<std::uint8_t>> data, std::shared_ptr<const ImageData> decoded) {
  Image i;
  i.source_ = {ImageSource::Kind::Bytes, {}, std::move(data), std::move(decoded)};
  return i;
}
Image Image::resizable() const {
  Image i = *this;
  i.resizable_ = true;
  return i;
}
Image Image::renderingMode(RenderingMode mode) const {
  Image i = *this;
  i.mode_ = mode;
  return i;
}

// Stands outside the unnamed namespace because Image names it as a friend, and it reads Image's
// private fields.
class ImageView final : public Primitive {
public:
  explicit ImageView(Image image) : image_(std::move(image)) {}
  std::string typeName() const override { return "Image"; }
  bool hitsContent(const Node&) const override { return true; }

  Size ownSize(const Node& node) const {
    const ImageSource& s = image_.source_;
    // Bytes are measured from what was decoded or from their header, never by decoding them in layout.
    if (s.kind == ImageSource::Kind::Bytes) return BytesImageProvider::imageSize(s).value_or(Size{});
    auto known = AssetCatalog::current().imageSize(s);
    if (s.kind != ImageSource::Kind::Symbol) return known.value_or(Size{});
    double fontSize = node.environment().font.value_or(Font::body()).size;
    // An unknown symbol counts as 17 by 17. At font size 34 the factor is 2, so a 20 by 17 symbol
    // measures 40 by 34.
    Size base = known.value_or(Size{kSymbolReferenceSize, kSymbolReferenceSize});
    double factor = fontSize / kSymbolReferenceSize;
    return {base.width * factor, base.height * factor};
  }
  Size sizeThatFits(ProposedSize p, Node& node) const override {
    Size own = ownSize(node);
    if (!image_.resizable_) return own;
    // Offered sides are taken as they are, without regard to the aspect; the own size fills in
    // only for a side with no offer.
    return p.replacingUnspecified(own);
  }
  bool isTemplate() const {
    // An explicit mode wins; without one, only symbols are templates.
    if (image_.mode_) return *image_.mode_ == RenderingMode::Template;
    return image_.source_.kind == ImageSource::Kind::Symbol;
  }
  void draw(Node& node, DisplayList& list) const override {
    const auto& e = node.environment();
    // The environment's foreground colour comes first, then the tint for a template or the primary
    // colour for the rest.
    list.add(draw::Image{image_.source_, node.frame(), image_.resizable_ ? ContentMode::Stretch : ContentMode::Original,
                         isTemplate(), e.foregroundColor.value_or(isTemplate() ? e.tint : colors::primary)});
  }
  std::string describe(const Node&) const override {
    // Indexed by the kind's integer value, so the strings must stand in the enum's order.
    const char* kinds[] = {"asset", "symbol", "url", "bytes"};
    return std::string(kinds[int(image_.source_.kind)]) + "=\"" + image_.source_.name + "\"" +
           (image_.resizable_ ? " resizable" : "") + (isTemplate() ? " template" : "");
  }
  const Image& image() const { return image_; }

private:
  Image image_;
};

AnyView Image::makeView() const { return AnyView(std::make_shared<ImageView>(*this)); }

// The pointer leads into the node's primitive, so it must not be kept longer than that primitive
// lives.
const ImageSource* imageSourceOf(const Node& node) {
  auto* view = dynamic_cast<const ImageView*>(node.primitive());
  return view ? &view->image().source() : nullptr;
}

}  // namespace platform::ui
