#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include <cairo.h>

#include "platform/ui/Geometry.h"

typedef struct _RsvgHandle RsvgHandle;

namespace platform::ui {

// Where a picture's bytes come from. An SVG document from outside (a page's picture, any download) is measured
// and drawn by the SVG drawing process within its caps, never by librsvg in the app; the app's own are drawn here.
enum class PictureOrigin { Outside, App };

// A decoded picture: a raster (PNG, JPEG or the first frame of a GIF, checked before decoding) or an SVG
// document kept as vectors so it stays sharp at every scale.
class ImageData : public std::enable_shared_from_this<ImageData> {
public:
  // Nothing for bytes that are no image, or an SVG document from outside past its caps or that its drawing
  // process cannot measure in time; SVG is recognised by its content.
  static std::shared_ptr<const ImageData> decode(std::span<const std::uint8_t> bytes, double pixelsPerPoint = 1,
                                                 PictureOrigin origin = PictureOrigin::Outside);
  // One of the app's own picture files.
  static std::shared_ptr<const ImageData> load(const std::string& path, double pixelsPerPoint = 1);
  // A raster decoded elsewhere (premultiplied ARGB32).
  static std::shared_ptr<const ImageData> fromSurface(std::shared_ptr<cairo_surface_t> surface,
                                                      double pixelsPerPoint = 1);
  // A raster that stands for a picture of `size` points, whatever its own pixel count (one decoded smaller).
  static std::shared_ptr<const ImageData> fromSurface(std::shared_ptr<cairo_surface_t> surface, Size size);
  ~ImageData();
  ImageData(const ImageData&) = delete;
  ImageData& operator=(const ImageData&) = delete;

  // The picture's own size in points.
  Size size() const { return size_; }
  bool isVector() const { return svg_ != nullptr || outside_.bytes != nullptr; }
  // An SVG document from outside whose drawing failed or ran past its budget: it draws nothing from then on, and
  // whoever shows it shows what stands in for a picture that could not be shown.
  bool refused() const { return refused_; }
  // The memory the raster's pixels take (a document's own drawings are bounded on their own).
  std::size_t pixelBytes() const;

  // The memory an SVG document's cached rasters take (bounded on their own).
  std::size_t cachedRasterBytes() const;

  // Draws the whole picture stretched onto `target` (user space of `cr`). An SVG document is drawn from a
  // raster cached per size, of at most its raster cap in pixels.
  void draw(cairo_t* cr, const Rect& target) const;

  // From now on an SVG document's rasters are drawn on a queue of their own, never by the caller of `draw`
  // (a page's pictures, which come from anywhere): a size not drawn yet shows the raster last drawn, stretched,
  // or nothing, and `ready` runs on the main queue when the new one is there. Nothing for a raster picture.
  void rastersInBackground(std::function<void()> ready) const;
  // Draws an SVG document's raster at its own size now, on the caller's thread (one that may wait), so the
  // first frame that shows the picture at that size finds it ready.
  void prepareRaster(double pixelsPerPoint) const;

private:
  ImageData() = default;
  // The SVG drawn once at a device size and sub-pixel phase (in eighths of a pixel), since librsvg is slow to
  // draw the same document again and again.
  struct RasterKey {
    int width8, height8, phaseX8, phaseY8;
    friend bool operator==(const RasterKey&, const RasterKey&) = default;
  };
  using Surface = std::shared_ptr<cairo_surface_t>;
  // The raster of `key`, from the cache or drawn now; in the background mode it is drawn elsewhere, and until
  // then the newest cached raster stands in (`exact` false) or nothing. Nothing if it cannot be made.
  Surface rasterFor(const RasterKey& key, bool& exact) const;
  Surface cachedRasterLocked(const RasterKey& key) const;
  // The raster a size of `pixelWidth` x `pixelHeight` past the cap or drawn elsewhere is stretched from.
  RasterKey cappedKey(double pixelWidth, double pixelHeight) const;
  Surface drawRaster(const RasterKey& key) const;
  std::size_t cachedRasterBytesLocked() const;

  std::shared_ptr<cairo_surface_t> raster_;
  RsvgHandle* svg_ = nullptr;
  // An SVG document from outside: its bytes, as the drawing process knows them.
  struct OutsideDocument {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::uint64_t document = 0;
  } outside_;
  mutable std::atomic<bool> refused_{false};
  std::int64_t rasterPixelCap_ = 0;
  Size size_;
  struct CachedRaster {
    RasterKey key;
    Surface surface;
  };
  mutable std::mutex cacheMutex_;
  mutable std::vector<CachedRaster> svgRasters_;
  // librsvg draws one document on one thread at a time.
  mutable std::mutex drawMutex_;
  mutable std::function<void()> rasterReady_;
  mutable std::vector<RasterKey> pendingRasters_;
};

}  // namespace platform::ui
