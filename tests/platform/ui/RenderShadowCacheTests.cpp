/*
 * Checks the shadow drawing from its parts up to whole pages. The blur and the quick mask of a
 * plain shape are compared with slow reference versions worked out here, and the two caches are
 * tested for what they reuse, what they draw afresh and what they push out. The page tests share a
 * pattern: a cold drawing clears the shared caches and fills them again, a second drawing may then
 * use what was kept, and its pixels have to equal those of another cold drawing. Since a cold
 * drawing wipes the shared caches, the warm one has to be made first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/ui/render/CairoPainterShadow.h"
#include "platform/ui/render/CairoPainterShapes.h"
#include "platform/ui/render/ImageData.h"
#include "platform/ui/render/ShadowLayerCache.h"
#include "platform/ui/render/ShadowMaskCache.h"
#include "platform/ui/render/ShapeShadowMask.h"
#include "platform/ui/text/TextLayout.h"
#include "tests/platform/ui/RenderSupport.h"

namespace platform::ui {
namespace render_shadow_cache_tests {

using testing::canvas;
using testing::rectShape;
using testing::render;
using testing::Rendered;

const Color kRed = Color::rgb(1, 0, 0);
const Color kBlack = Color::rgb(0, 0, 0);

// Gives the largest difference in any channel, from 0 for equal pictures to 255. A size mismatch
// is recorded as a failure but doesn't stop the run, so the loops stay within the smaller of the
// two. The channels are compared after dividing by alpha, which magnifies small steps in faint
// pixels: at alpha 10, a stored 1 reads as 26.
int worstDifference(const Rendered& a, const Rendered& b) {
  EXPECT_EQ(a.width(), b.width());
  EXPECT_EQ(a.height(), b.height());
  int worst = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
      const auto p = a.at(x, y), q = b.at(x, y);
      worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
    }
  return worst;
}

// Drawn with nothing kept from earlier frames.
Rendered renderCold(const DisplayList& list, double scale, const ImageProvider& images = ImageProvider::current()) {
  // Both caches have to go, since a layer built anew could otherwise still take its mask from an
  // earlier drawing. What this drawing keeps stays behind, and the tests use that to fill the
  // caches for the next one.
  ShadowLayerCache::shared().clear();
  ShadowMaskCache::shared().clear();
  return render(list, scale, images);
}

// A picture provider whose one picture can arrive later, as a remote one does.
class ArrivingPicture : public ImageProvider {
public:
  // Gives the same picture whatever source is asked for. Null stands for a picture that has not
  // arrived.
  std::shared_ptr<const ImageData> image(const ImageSource&) const override { return picture; }
  std::shared_ptr<const ImageData> picture;
};

// The colour goes through a PNG because ImageData is made from encoded bytes. The drawing context
// is destroyed before the surface is read, and the bytes are a copy, so the surface can go before
// they are decoded.
std::shared_ptr<const ImageData> squarePicture(Color color) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
  cairo_paint(cr);
  cairo_destroy(cr);
  auto bytes = testing::pngBytes(surface);
  cairo_surface_destroy(surface);
  return ImageData::decode(bytes);
}

// Layouts made once per text, style and width, as the text views share theirs.
std::shared_ptr<const TextLayout> sharedLayout(const std::string& text, const ParagraphStyle& style, double width) {
  struct Made {
    std::string text;
    ParagraphStyle style;
    double width;
    std::shared_ptr<const TextLayout> layout;
  };
  // Lives as long as the test program, so pages built from equal cards hold the very same layout
  // object, not just equal ones.
  static std::vector<Made> made;
  for (const auto& m : made)
    if (m.text == text && m.style == style && m.width == width) return m.layout;
  made.push_back({text, style, width, TextLayout::make(AttributedText(text), style, width)});
  return made.back().layout;
}

// A card: a rounded white panel with a line of text, casting a soft shadow, inside a list's clip.
struct Card {
  Point origin{20, 20};
  Size size{120, 70};
  Color fill = Color::rgb(1, 1, 1);
  Color shadow = Color::rgb(0.5, 0.5, 0.5, 0.3);
  double radius = 3;
  std::string text = "Sugar & Spoon";
  Color textColor = Color::rgb(0, 0, 0);

  // The pushes are closed in reverse order: the panel's clip, the shadow, then the list's clip.
  // That last one stays at y 10 to 140 wherever the card goes, so a card moved up by 20 starts at
  // y 0 and loses its top 10 points.
  std::vector<DrawCommand> commands() const {
    ParagraphStyle style;
    style.font = Font::system(14);
    style.color = textColor;
    Shape panel{.kind = Shape::Kind::RoundedRect, .rect = {origin, size}, .cornerRadius = 10};
    return {draw::PushClip{rectShape(0, 10, 200, 130)},
            draw::PushShadow{shadow, radius, {0, 0}},
            draw::PushClip{panel},
            draw::Fill{panel, fill},
            draw::Text{sharedLayout(text, style, size.width), {origin.x + 8, origin.y + 8}},
            draw::Image{.source = {.kind = ImageSource::Kind::Url, .name = "https://pictures.test/1.png"},
                        .frame = {{origin.x + 8, origin.y + 40}, {20, 20}},
                        .mode = ContentMode::Stretch},
            draw::PopClip{},
            draw::PopShadow{},
            draw::PopClip{}};
  }
};

DisplayList page(const Card& card) { return canvas(200, 160, card.commands()); }

// The blur as three box passes along each axis in turn, read straight from its definition.
std::vector<int> blurredByDefinition(std::vector<int> pixels, int width, int height, double sigma) {
  // A box of width b has variance (b * b - 1) / 12, so three of them reach sigma squared when b is
  // the root of 4 * sigma * sigma + 1. For sigma 4.5 that is about 9.06, which gives half 4 and a
  // box of 9. For 0.8 half would round to 0, and the floor of 1 keeps a box of 3.
  const int half = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
  const int box = 2 * half + 1;
  auto pass = [&](bool alongRows) {
    // A pass reads from this copy, as the pixels it has already written would otherwise leak into
    // the sums of their neighbours.
    const std::vector<int> in = pixels;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        int sum = 0;
        for (int k = -half; k <= half; ++k) {
          const int sx = alongRows ? x + k : x, sy = alongRows ? y : y + k;
          // Pixels outside the surface count as 0 while the divisor stays the whole box, so the
          // blur fades towards the edges.
          if (sx >= 0 && sx < width && sy >= 0 && sy < height) sum += in[std::size_t(sy * width + sx)];
        }
        // Adding half the box rounds to the nearest value: a sum of 14 over a box of 9 gives 18 /
        // 9 = 2, where plain division would give 1.
        pixels[std::size_t(y * width + x)] = (sum + box / 2) / box;
      }
  };
  // Rows and columns take turns. As each pass rounds, another order could give slightly different
  // numbers, and the test below allows no difference.
  for (int i = 0; i < 3; ++i) pass(true), pass(false);
  return pixels;
}

TEST(ShadowBlur, MatchesThreeBoxPassesPerAxis) {
  struct Case {
    int width, height;
    double sigma;
  };
  // Odd widths leave padding at the end of each row; large sigmas make boxes wider than the surface.
  const Case cases[] = {{1, 1, 2}, {7, 5, 0.8}, {33, 17, 4.5}, {13, 40, 9}, {5, 3, 12}};
  for (const auto& c : cases) {
    cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, c.width, c.height);
    cairo_surface_flush(a8);
    std::uint8_t* data = cairo_image_surface_get_data(a8);
    // Cairo pads A8 rows to a multiple of four bytes, so a width of 7 has a stride of 8. The
    // expected pixels are packed without padding, hence the two ways of indexing below.
    const int stride = cairo_image_surface_get_stride(a8);
    std::vector<int> pixels(std::size_t(c.width * c.height));
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // The product term keeps the pattern from being a plain sum of a row part and a column
        // part. At (1, 1) it gives 37 + 91 + 13 = 141.
        const int v = (x * 37 + y * 91 + x * y * 13) % 256;
        pixels[std::size_t(y * c.width + x)] = v;
        data[y * stride + x] = std::uint8_t(v);
      }
    cairo_surface_mark_dirty(a8);
    // Blurs in place, so the data pointer taken above is read again for the result. At sigma 12
    // the box is 25 wide on a surface of 5 x 3.
    blurAlpha(a8, c.sigma);
    const std::vector<int> expected = blurredByDefinition(pixels, c.width, c.height, c.sigma);
    int worst = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        worst = std::max(worst, std::abs(data[y * stride + x] - expected[std::size_t(y * c.width + x)]));
    EXPECT_EQ(worst, 0) << c.width << " x " << c.height << ", sigma " << c.sigma;
    cairo_surface_destroy(a8);
  }
}

// A plain shape's mask, made without blurring its whole area, against the shape filled and blurred whole.
TEST(ShapeShadowMask, MatchesTheShapeFilledAndBlurred) {
  struct Case {
    const char* name;
    Shape shape;
    double sigma;
  };
  auto rounded = [](double x, double y, double w, double h, double radius, CornerStyle style) {
    return Shape{
        .kind = Shape::Kind::RoundedRect, .rect = {{x, y}, {w, h}}, .cornerRadius = radius, .cornerStyle = style};
  };
  const Case cases[] = {
      {"a wide bar", rectShape(19, 19, 1170, 150), 6},
      {"a rectangle between pixels", rectShape(7.3, 7.75, 90.4, 33.1), 2},
      {"a narrow rectangle", rectShape(25.5, 25, 0.5, 40), 8},
      {"a card", rounded(19.5, 19.25, 300, 120, 30, CornerStyle::Circular), 6},
      {"a continuous card", rounded(13, 13.5, 250, 90, 36, CornerStyle::Continuous), 4},
      {"a corner larger than half the card", rounded(13, 13, 120, 40, 50, CornerStyle::Circular), 4},
      {"a pill", rounded(10, 10, 160, 40, 20, CornerStyle::Continuous), 3},
      {"a wide blur", rounded(181, 181, 600, 300, 20, CornerStyle::Circular), 60},
      {"a blur too small to show", rounded(3, 3, 30, 20, 4, CornerStyle::Circular), 0.25},
  };
  for (const auto& c : cases) {
    // Leaves room for the blur to the right and below. At sigma 6 the box reaches 6 pixels to a
    // side, three passes reach 18, and the margin is 19. The wide bar starts at 19 to have the
    // same room at its left and top.
    const int margin = int(std::ceil(3 * c.sigma)) + 1;
    const int width = int(std::ceil(c.shape.rect.maxX())) + margin,
              height = int(std::ceil(c.shape.rect.maxY())) + margin;
    cairo_surface_t* made = shapeShadowMask(c.shape, width, height, c.sigma);
    // The reference: the shape is filled with Cairo's default opaque black on a surface that
    // starts empty, which leaves just its coverage, and the whole area is then blurred.
    cairo_surface_t* blurred = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(blurred);
    appendShapePath(cr, c.shape);
    cairo_fill(cr);
    cairo_destroy(cr);
    blurAlpha(blurred, c.sigma);
    ASSERT_NE(made, nullptr) << c.name;
    ASSERT_EQ(cairo_image_surface_get_width(made), width) << c.name;
    ASSERT_EQ(cairo_image_surface_get_height(made), height) << c.name;
    cairo_surface_flush(made);
    cairo_surface_flush(blurred);
    const std::uint8_t* ours = cairo_image_surface_get_data(made);
    const std::uint8_t* theirs = cairo_image_surface_get_data(blurred);
    // This one stride is used for both surfaces, which relies on the widths asserted equal above.
    const int stride = cairo_image_surface_get_stride(made);
    int worst = 0;
    long total = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        worst = std::max(worst, std::abs(ours[y * stride + x] - theirs[y * stride + x]));
        total += theirs[y * stride + x];
      }
    // The quick way may round differently, so two levels of 255 are allowed. The total guards
    // against two empty masks passing as equal.
    EXPECT_LE(worst, 2) << c.name;
    EXPECT_GT(total, 0) << c.name;
    cairo_surface_destroy(made);
    cairo_surface_destroy(blurred);
  }
}

TEST(ShadowLayerCache, ACardMovedByWholePixelsIsPutDownFromItsLayerAndLooksTheSame) {
  Card card;
  renderCold(page(card), 3);
  // Scrolled by whole points, or a third of one, partly out of the list's clip: at 3x the phase is the same.
  for (double dy : {-4.0, -20.0, 9.0, 1.0 / 3}) {
    Card moved = card;
    moved.origin.y += dy;
    // The counter belongs to the shared cache and keeps running, so the test looks for a rise and
    // not for a fixed number.
    const std::size_t hitsBefore = ShadowLayerCache::shared().hits();
    // At 3x the moves are -12, -60, 27 and 1 pixels, all whole, so the kept layer can be put down
    // without resampling. This has to come before the cold drawing below, which clears the cache.
    auto warm = render(page(moved), 3);
    EXPECT_GT(ShadowLayerCache::shared().hits(), hitsBefore) << "moved by " << dy;
    EXPECT_EQ(worstDifference(warm, renderCold(page(moved), 3)), 0) << "moved by " << dy;
    // The cold drawing has left just the moved card's entries, so the card is drawn at its
    // starting place again before the next move.
    render(page(card), 3);
  }
}

TEST(ShadowLayerCache, AChangedGroupOrShadowIsDrawnAfresh) {
  struct Case {
    const char* change;
    void (*apply)(Card&);
    bool sameAlpha;  // the shadow's mask may come back from the mask cache
  };
  // Text and fill colours leave the alpha as it was because the panel under them is opaque, and
  // the shadow's colour is no part of its mask. A translucent fill or a new size changes the
  // alpha. Half a point is 1.5 pixels at 3x, which shifts the edges between pixels. Another blur
  // radius needs another mask even from the same alpha.
  const Case cases[] = {
      {"size", [](Card& c) { c.size.width += 15; }, false},
      {"half a point over", [](Card& c) { c.origin.x += 0.5; }, false},
      {"translucent fill", [](Card& c) { c.fill = Color::rgb(1, 1, 1, 0.4); }, false},
      {"fill colour", [](Card& c) { c.fill = Color::rgb(1, 0.9, 0.8); }, true},
      {"text", [](Card& c) { c.text = "Morning Table"; }, true},
      {"text colour", [](Card& c) { c.textColor = kRed; }, true},
      {"shadow colour", [](Card& c) { c.shadow = Color::rgb(1, 0, 0, 0.8); }, true},
      {"blur radius", [](Card& c) { c.radius = 8; }, false},
  };
  for (const auto& c : cases) {
    Card before, after;
    c.apply(after);
    auto original = renderCold(page(before), 3);
    // The first drawing's pixels are kept; the changed one must not be drawn with them.
    const std::size_t maskHits = ShadowMaskCache::shared().hits();
    auto changed = render(page(after), 3);
    if (c.sameAlpha) EXPECT_GT(ShadowMaskCache::shared().hits(), maskHits) << c.change;
    EXPECT_EQ(worstDifference(changed, renderCold(page(after), 3)), 0) << c.change;
    // Makes sure the change can be seen at all; otherwise a stale layer would also pass the
    // comparison above.
    EXPECT_GT(worstDifference(changed, original), 0) << c.change;
  }
}

// The display list is equal in all the drawings and just the provider's answer changes, so a layer
// found by its commands alone would show the old picture. This holds from no picture to the red
// one, and from red to blue.
TEST(ShadowLayerCache, APictureThatArrivesIsDrawn) {
  ArrivingPicture pictures;
  Card card;
  auto waiting = renderCold(page(card), 3, pictures);
  pictures.picture = squarePicture(kRed);
  auto arrived = render(page(card), 3, pictures);
  EXPECT_GT(worstDifference(arrived, waiting), 100);
  pictures.picture = squarePicture(Color::rgb(0, 0, 1));
  auto replaced = render(page(card), 3, pictures);
  EXPECT_EQ(worstDifference(replaced, renderCold(page(card), 3, pictures)), 0);
  EXPECT_GT(worstDifference(replaced, arrived), 100);
}

TEST(ShadowLayerCache, KeepsTheMostRecentLayersWithinItsBudget) {
  // Each layer below costs 40 x 40 x 4 bytes and its fingerprint's 8: room for four.
  ShadowLayerCache cache(4 * (40 * 40 * 4 + 8) + 100);
  auto fingerprint = [](char name) {
    GroupFingerprint f;
    f.bytes = std::string(8, name);
    f.hash = std::uint64_t(name);
    return f;
  };
  auto keep = [&](char name) {
    ShadowPixels pixels;
    // The layer takes over the new surface's reference and releases it through this deleter.
    pixels.layer.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40), cairo_surface_destroy);
    pixels.layerX = 5, pixels.layerY = 7;
    cache.keep(fingerprint(name), pixels);
  };
  for (char name : {'a', 'b', 'c', 'd'}) keep(name);
  // The origin is no part of the match. The layer kept at (5, 7) comes back shifted by the new
  // origin, at (105, 207). The lookup also makes a the most recently used, which is why b goes
  // next and not a.
  GroupFingerprint movedA = fingerprint('a');
  movedA.originX = 100, movedA.originY = 200;
  auto found = cache.find(movedA);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->layerX, 105);
  EXPECT_EQ(found->layerY, 207);
  keep('e');  // pushes out b, the least recently used
  for (char name : {'a', 'c', 'd', 'e'}) EXPECT_TRUE(cache.find(fingerprint(name))) << name;
  EXPECT_FALSE(cache.find(fingerprint('b')));
  // The five hits are the moved a and the four names in the loop; the one miss is b.
  EXPECT_EQ(cache.hits(), 5u);
  EXPECT_EQ(cache.misses(), 1u);
}

// The caller owns the surface. Just the visible width of a row is filled, not its padding.
cairo_surface_t* filledA8(int width, int height, std::uint8_t value) {
  cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_surface_flush(a8);
  std::uint8_t* data = cairo_image_surface_get_data(a8);
  for (int y = 0; y < height; ++y) std::fill_n(data + y * cairo_image_surface_get_stride(a8), width, value);
  cairo_surface_mark_dirty(a8);
  return a8;
}

TEST(ShadowMaskCache, KeepsTheMostRecentMasksWithinItsBudget) {
  // Each 40 x 40 mask costs 3200 bytes (its alpha and its blur): room for four.
  ShadowMaskCache cache(14000);
  std::vector<cairo_surface_t*> alphas;
  for (std::uint8_t v : {10, 20, 30, 40, 50}) alphas.push_back(filledA8(40, 40, v));
  // The caller gets a reference of its own to the blurred mask and has to release it, also when
  // the cache keeps the mask.
  auto use = [&](std::size_t i) { cairo_surface_destroy(cache.blurred(alphas[i], 2)); };
  // The first four miss, 0 hits and becomes recent, and 4 then pushes out 1, the oldest.
  use(0), use(1), use(2), use(3), use(0), use(4);
  EXPECT_EQ(cache.hits(), 1u);
  use(0);  // the most recently used four stayed
  EXPECT_EQ(cache.hits(), 2u);
  use(1);  // the least recently used was pushed out
  // Five first uses and the second use of 1 make six.
  EXPECT_EQ(cache.misses(), 6u);

  // A mask far beyond the budget is made but not kept.
  cairo_surface_t* large = filledA8(200, 200, 99);
  cairo_surface_t* blurred = cache.blurred(large, 2);
  ASSERT_NE(blurred, nullptr);
  cairo_surface_flush(blurred);
  // The centre lies 100 pixels from the edges, far beyond the reach of this blur, so the even 99
  // has to survive unchanged.
  EXPECT_EQ(cairo_image_surface_get_data(blurred)[100 * cairo_image_surface_get_stride(blurred) + 100], 99);
  cairo_surface_destroy(blurred);
  cairo_surface_destroy(cache.blurred(large, 2));
  // The same mask asked for twice misses twice, which shows that it was not kept.
  EXPECT_EQ(cache.misses(), 8u);
  cairo_surface_destroy(large);
  for (auto* a : alphas) cairo_surface_destroy(a);
}

}  // namespace render_shadow_cache_tests
}  // namespace platform::ui
