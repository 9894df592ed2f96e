#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <cairo.h>

#include "platform/ui/Geometry.h"

namespace platform::ui {

// Where a picture's bytes come from. Every SVG document is measured and drawn by the SVG drawing process, never
// by librsvg in the app; one from outside (a page's picture, any download) within its caps in bytes too. The
// app's own icons come compiled (`loadCompiledIcon`) and are drawn here.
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
  // One of the app's own icons, compiled at build time (CompiledIconFormat.h): vectors drawn sharp at every size.
  // Nothing for a file that is missing, past its cap in bytes, or no compiled icon.
  static std::shared_ptr<const ImageData> loadCompiledIcon(const std::string& path);
  static std::shared_ptr<const ImageData> fromCompiledIcon(std::string_view text);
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
  bool isVector() const { return icon_ != nullptr || drawnElsewhere_.bytes != nullptr; }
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
  // The SVG drawn once at a device size and sub-pixel phase (in eighths of a pixel), since drawing the same
  // document again and again is slow.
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
  // A compiled icon's drawing at its own size in the user space of `cr`.
  void paintIcon(cairo_t* cr) const;
  std::size_t cachedRasterBytesLocked() const;

  std::shared_ptr<cairo_surface_t> raster_;
  // A compiled icon's drawing, `iconScale_` times its size.
  std::shared_ptr<cairo_surface_t> icon_;
  double iconScale_ = 1;
  // An SVG document the drawing process draws: its bytes, as that process knows them.
  struct ElsewhereDocument {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::uint64_t document = 0;
  } drawnElsewhere_;
  mutable std::atomic<bool> refused_{false};
  std::int64_t rasterPixelCap_ = 0;
  Size size_;
  struct CachedRaster {
    RasterKey key;
    Surface surface;
  };
  mutable std::mutex cacheMutex_;
  mutable std::vector<CachedRaster> svgRasters_;
  // A compiled icon's drawing is replayed on one thread at a time.
  mutable std::mutex drawMutex_;
  mutable std::function<void()> rasterReady_;
  mutable std::vector<RasterKey> pendingRasters_;
};

}  // namespace platform::ui
