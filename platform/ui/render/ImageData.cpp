#include "platform/ui/render/ImageData.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/render/CompiledIcon.h"
#include "platform/ui/render/RasterDecoder.h"
#include "platform/ui/render/SvgCost.h"
#include "platform/ui/render/SvgRasterProcess.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace platform::ui {

namespace {

bool looksLikeSvg(std::span<const std::uint8_t> bytes) {
  std::string_view head(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 512));
  return head.find("<svg") != std::string_view::npos || head.find("<?xml") != std::string_view::npos;
}

}  // namespace

std::shared_ptr<const ImageData> ImageData::decode(std::span<const std::uint8_t> bytes, double pixelsPerPoint,
                                                   PictureOrigin origin) {
  if (bytes.empty()) return nullptr;
  if (pixelsPerPoint <= 0) pixelsPerPoint = 1;
  std::shared_ptr<ImageData> image(new ImageData);
  if (looksLikeSvg(bytes)) {
    // What the document asks is counted before librsvg reads it: past the limits it is no picture.
    const SvgLimits& limits = yumbora::config::kSvgCaps;
    if (origin == PictureOrigin::Outside && bytes.size() > limits.maximumBytes) return nullptr;
    auto cost = measureSvg(bytes, limits);
    if (!cost || !withinSvgLimits(*cost, limits)) return nullptr;
    image->rasterPixelCap_ = svgRasterPixelCap(*cost, limits);
    auto kept = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    const auto document = SvgRasterProcess::newDocument();
    auto size = SvgRasterProcess::shared().measure(document, *kept);
    if (!size) return nullptr;
    image->drawnElsewhere_ = {std::move(kept), document};
    image->size_ = *size;
    return image;
  }
  auto raster = decodeRaster(bytes);
  if (!raster) return nullptr;
  return fromSurface(raster->frames.front().surface, pixelsPerPoint);
}

std::shared_ptr<const ImageData> ImageData::fromSurface(std::shared_ptr<cairo_surface_t> surface,
                                                        double pixelsPerPoint) {
  if (!surface || cairo_surface_get_type(surface.get()) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  if (pixelsPerPoint <= 0) pixelsPerPoint = 1;
  std::shared_ptr<ImageData> image(new ImageData);
  image->size_ = {cairo_image_surface_get_width(surface.get()) / pixelsPerPoint,
                  cairo_image_surface_get_height(surface.get()) / pixelsPerPoint};
  image->raster_ = std::move(surface);
  return image;
}

std::shared_ptr<const ImageData> ImageData::fromSurface(std::shared_ptr<cairo_surface_t> surface, Size size) {
  if (!surface || cairo_surface_get_type(surface.get()) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  if (!(size.width > 0 && size.height > 0)) return nullptr;
  std::shared_ptr<ImageData> image(new ImageData);
  image->size_ = size;
  image->raster_ = std::move(surface);
  return image;
}

std::size_t ImageData::pixelBytes() const {
  if (!raster_) return 0;
  return std::size_t(cairo_image_surface_get_stride(raster_.get())) *
         std::size_t(cairo_image_surface_get_height(raster_.get()));
}

std::shared_ptr<const ImageData> ImageData::load(const std::string& path, double pixelsPerPoint) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decode(bytes, pixelsPerPoint, PictureOrigin::App);
}

namespace {
// Far past the largest of the app's icons, so a stray file in their folder costs no more than this to read.
constexpr std::streamsize kMostCompiledIconBytes = 4 << 20;
}  // namespace

std::shared_ptr<const ImageData> ImageData::loadCompiledIcon(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return nullptr;
  const std::streamsize length = in.tellg();
  if (length <= 0 || length > kMostCompiledIconBytes) return nullptr;
  std::string text(std::size_t(length), '\0');
  in.seekg(0);
  if (!in.read(text.data(), length)) return nullptr;
  return fromCompiledIcon(text);
}

std::shared_ptr<const ImageData> ImageData::fromCompiledIcon(std::string_view text) {
  auto icon = replayCompiledIcon(text);
  if (!icon) return nullptr;
  std::shared_ptr<ImageData> image(new ImageData);
  image->icon_ = std::move(icon->drawing);
  image->iconScale_ = icon->scale;
  image->size_ = icon->size;
  image->rasterPixelCap_ = yumbora::config::kSvgCaps.maximumRasterPixels;
  return image;
}

ImageData::~ImageData() = default;

namespace {
constexpr std::size_t kCachedSvgSizes = 8;
// The rasters one document keeps; the newest always stays.
constexpr std::size_t kCachedSvgBytes = 48u << 20;
constexpr int kLargestCachedSide = 4096;

// Drawn one at a time, as the drawing process takes them, and never on a queue that answers anything else.
foundation::DispatchQueue& rasterQueue() {
  static auto* queue = new foundation::DispatchQueue("SvgRasters");
  return *queue;
}

void drawSurface(cairo_t* cr, cairo_surface_t* surface, const Rect& target) {
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  cairo_save(cr);
  cairo_translate(cr, target.minX(), target.minY());
  cairo_scale(cr, target.width() / width, target.height() / height);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  cairo_restore(cr);
}
}  // namespace

ImageData::Surface ImageData::cachedRasterLocked(const RasterKey& key) const {
  for (std::size_t i = 0; i < svgRasters_.size(); ++i) {
    if (!(svgRasters_[i].key == key)) continue;
    std::rotate(svgRasters_.begin(), svgRasters_.begin() + std::ptrdiff_t(i),
                svgRasters_.begin() + std::ptrdiff_t(i) + 1);
    return svgRasters_.front().surface;
  }
  return nullptr;
}

ImageData::Surface ImageData::drawRaster(const RasterKey& key) const {
  const double width = key.width8 / 8.0, height = key.height8 / 8.0;
  const double phaseX = key.phaseX8 / 8.0, phaseY = key.phaseY8 / 8.0;
  const int surfaceWidth = int(std::ceil(phaseX + width)), surfaceHeight = int(std::ceil(phaseY + height));
  Surface surface;
  if (drawnElsewhere_.bytes) {
    if (refused_) return nullptr;
    surface = SvgRasterProcess::shared().raster(drawnElsewhere_.document, *drawnElsewhere_.bytes,
                                                {.width = surfaceWidth,
                                                 .height = surfaceHeight,
                                                 .translateX = phaseX,
                                                 .translateY = phaseY,
                                                 .scaleX = width / size_.width,
                                                 .scaleY = height / size_.height,
                                                 .viewport = size_});
    // A document that ran past its budget once would run past it at every size: it is not asked for again.
    if (!surface) {
      refused_ = true;
      return nullptr;
    }
  } else {
    surface =
        Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, surfaceWidth, surfaceHeight), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_t* cr = cairo_create(surface.get());
    cairo_translate(cr, phaseX, phaseY);
    cairo_scale(cr, width / size_.width, height / size_.height);
    paintIcon(cr);
    cairo_destroy(cr);
  }
  std::lock_guard lock(cacheMutex_);
  svgRasters_.insert(svgRasters_.begin(), {key, surface});
  while (svgRasters_.size() > kCachedSvgSizes ||
         (svgRasters_.size() > 1 && cachedRasterBytesLocked() > kCachedSvgBytes))
    svgRasters_.pop_back();
  return surface;
}

void ImageData::paintIcon(cairo_t* cr) const {
  std::lock_guard draw(drawMutex_);
  cairo_save(cr);
  // Cairo replays a recording under a pure scale with the scale rounded to its fixed point (a 256th), which
  // draws a small icon visibly smaller than librsvg did; a skew far too small to move any pixel (a millionth of a
  // pixel across the largest icon) takes its exact path instead.
  cairo_matrix_t scale;
  cairo_matrix_init(&scale, 1 / iconScale_, 1e-9, 0, 1 / iconScale_, 0, 0);
  cairo_transform(cr, &scale);
  cairo_set_source_surface(cr, icon_.get(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

ImageData::RasterKey ImageData::cappedKey(double pixelWidth, double pixelHeight) const {
  const double cap = double(rasterPixelCap_);
  const double shrink = pixelWidth * pixelHeight > cap ? std::sqrt(cap / (pixelWidth * pixelHeight)) : 1.0;
  const double width = std::clamp(std::round(pixelWidth * shrink), 1.0, double(kLargestCachedSide));
  const double height = std::clamp(std::round(pixelHeight * shrink), 1.0, double(kLargestCachedSide));
  return RasterKey{int(width) * 8, int(height) * 8, 0, 0};
}

void ImageData::prepareRaster(double pixelsPerPoint) const {
  if (!isVector() || !(pixelsPerPoint > 0)) return;
  const RasterKey key = cappedKey(size_.width * pixelsPerPoint, size_.height * pixelsPerPoint);
  {
    std::lock_guard lock(cacheMutex_);
    if (cachedRasterLocked(key)) return;
  }
  drawRaster(key);
}

void ImageData::rastersInBackground(std::function<void()> ready) const {
  if (!isVector()) return;
  std::lock_guard lock(cacheMutex_);
  rasterReady_ = ready ? std::move(ready) : [] {};
}

ImageData::Surface ImageData::rasterFor(const RasterKey& key, bool& exact) const {
  exact = true;
  std::unique_lock lock(cacheMutex_);
  if (Surface cached = cachedRasterLocked(key)) return cached;
  if (!rasterReady_) {
    lock.unlock();
    return drawRaster(key);
  }
  exact = false;
  if (std::find(pendingRasters_.begin(), pendingRasters_.end(), key) == pendingRasters_.end()) {
    pendingRasters_.push_back(key);
    std::shared_ptr<const ImageData> self = shared_from_this();
    rasterQueue().async([self, key] {
      self->drawRaster(key);
      std::function<void()> ready;
      {
        std::lock_guard lock(self->cacheMutex_);
        std::erase(self->pendingRasters_, key);
        ready = self->rasterReady_;
      }
      foundation::DispatchQueue::main().async(std::move(ready));
    });
  }
  return svgRasters_.empty() ? nullptr : svgRasters_.front().surface;
}

std::size_t ImageData::cachedRasterBytesLocked() const {
  std::size_t bytes = 0;
  for (const auto& cached : svgRasters_)
    bytes += std::size_t(cairo_image_surface_get_stride(cached.surface.get())) *
             std::size_t(cairo_image_surface_get_height(cached.surface.get()));
  return bytes;
}

std::size_t ImageData::cachedRasterBytes() const {
  std::lock_guard lock(cacheMutex_);
  return cachedRasterBytesLocked();
}

void ImageData::draw(cairo_t* cr, const Rect& target) const {
  if (!(target.width() > 0 && target.height() > 0)) return;
  if (raster_) return drawSurface(cr, raster_.get(), target);
  if (refused_) return;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const double pixelWidth = target.width() * std::hypot(m.xx, m.yx),
               pixelHeight = target.height() * std::hypot(m.xy, m.yy);
  if (!(pixelWidth * pixelHeight > 0) || !std::isfinite(pixelWidth * pixelHeight)) return;
  const double cap = double(rasterPixelCap_);
  // Drawn upright and within the raster cap, the document comes from the cache and is copied pixel for pixel.
  const bool upright = m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0 && pixelWidth >= 1 && pixelHeight >= 1 &&
                       pixelWidth <= kLargestCachedSide && pixelHeight <= kLargestCachedSide &&
                       pixelWidth * pixelHeight <= cap;
  if (upright) {
    double x = target.minX(), y = target.minY();
    cairo_user_to_device(cr, &x, &y);
    double wholeX = std::floor(x), wholeY = std::floor(y);
    int phaseX8 = int(std::lround((x - wholeX) * 8)), phaseY8 = int(std::lround((y - wholeY) * 8));
    if (phaseX8 == 8) wholeX += 1, phaseX8 = 0;
    if (phaseY8 == 8) wholeY += 1, phaseY8 = 0;
    const RasterKey key{int(std::lround(pixelWidth * 8)), int(std::lround(pixelHeight * 8)), phaseX8, phaseY8};
    bool exact = false;
    Surface cached = rasterFor(key, exact);
    if (cached && !exact) return drawSurface(cr, cached.get(), target);
    if (cached) {
      cairo_save(cr);
      cairo_identity_matrix(cr);
      cairo_set_source_surface(cr, cached.get(), wholeX, wholeY);
      // A pixel-aligned rectangle fill, not a paint: under a rounded clip Cairo then cuts the rectangle by the
      // clip's outline instead of making a mask of the clip for each picture.
      cairo_rectangle(cr, wholeX, wholeY, cairo_image_surface_get_width(cached.get()),
                      cairo_image_surface_get_height(cached.get()));
      cairo_fill(cr);
      cairo_restore(cr);
    }
    return;
  }
  bool inBackground = false;
  {
    std::lock_guard lock(cacheMutex_);
    inBackground = bool(rasterReady_);
  }
  if (icon_ && pixelWidth * pixelHeight <= cap && !inBackground) {
    // One of the app's own, turned or skewed within the cap: drawn afresh, at a cost the cap bounds. Stretched
    // to the target, so a stretch distorts it like a raster instead of letterboxing.
    cairo_save(cr);
    cairo_translate(cr, target.minX(), target.minY());
    cairo_scale(cr, target.width() / size_.width, target.height() / size_.height);
    paintIcon(cr);
    cairo_restore(cr);
    return;
  }
  // Larger than the cap allows, drawn elsewhere or from outside: one raster within the cap (cached like the
  // others), stretched over the target, so no frame draws the document at its full size.
  bool exact = false;
  if (Surface cached = rasterFor(cappedKey(pixelWidth, pixelHeight), exact)) drawSurface(cr, cached.get(), target);
}

}  // namespace platform::ui
