/*
 * Reads GIF pictures in two passes. walkGif steps over the blocks of the raw bytes without
 * decompressing them, to learn the canvas size and frame count and to refuse bad frames early.
 * decodeGif then lets giflib decode the frames and paints them in turn onto one canvas, taking a
 * Cairo surface of the whole canvas after each. The header has to come from the same bytes, since
 * decodeGif gives up when giflib reports another size or frame count.
 */
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ui/render/RasterCodecs.h"

namespace platform::ui::raster_codecs {

namespace {

// What browsers use for frames that ask for no delay.
constexpr int kMinimumGifDelayMs = 20;

int gifLittleEndian16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

struct GifInput {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

// giflib's read callback. A count below `length` is how it learns that the bytes ran out; `at`
// never passes the end, so the subtraction can't wrap.
int readGifInput(GifFileType* file, GifByteType* out, int length) {
  auto* input = static_cast<GifInput*>(file->UserData);
  const std::size_t n = std::min<std::size_t>(std::size_t(std::max(length, 0)), input->bytes.size() - input->at);
  std::memcpy(out, input->bytes.data() + input->at, n);
  input->at += n;
  return int(n);
}

// The sums can't overflow: GIF coordinates are 16-bit, so the largest is 65535 + 65535.
bool frameInsideCanvas(const GifImageDesc& d, int width, int height) {
  return d.Width > 0 && d.Height > 0 && d.Left >= 0 && d.Top >= 0 && d.Left + d.Width <= width &&
         d.Top + d.Height <= height;
}

SurfaceHandle surfaceOfCanvas(const std::vector<std::uint32_t>& canvas, int width, int height) {
  SurfaceHandle surface = adoptSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (!surface) return nullptr;
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  // Cairo's stride may exceed width * 4, so rows are copied one by one.
  for (int y = 0; y < height; ++y)
    std::memcpy(data + std::ptrdiff_t(y) * stride, canvas.data() + std::ptrdiff_t(y) * width, std::size_t(width) * 4);
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

}  // namespace

std::optional<RasterHeader> walkGif(std::span<const std::uint8_t> b, const RasterLimits& limits) {
  if (b.size() < 13) return std::nullopt;
  RasterHeader header{RasterFormat::Gif, gifLittleEndian16(&b[6]), gifLittleEndian16(&b[8]), 0};
  if (header.width == 0 || header.height == 0) return std::nullopt;
  std::size_t at = 13;
  // A colour table holds 2^(n+1) entries of three bytes, n being the low three bits: 7 gives 256
  // colours, 768 bytes.
  if (b[10] & 0x80) at += 3u * (1u << ((b[10] & 0x07) + 1));
  // Steps over length-prefixed pieces up to the empty one that ends them. A length running past
  // the data leaves `at` beyond the end, which stops the loop and fails.
  auto skipSubBlocks = [&]() {
    while (at < b.size()) {
      const std::size_t length = b[at++];
      if (length == 0) return true;
      at += length;
    }
    return false;
  };
  while (at < b.size()) {
    const std::uint8_t block = b[at++];
    if (block == 0x3b) break;
    if (block == 0x21) {
      if (++at > b.size() || !skipSubBlocks()) return std::nullopt;
    } else if (block == 0x2c) {
      // Nine descriptor bytes plus at least the code size byte.
      if (b.size() - at < 10) return std::nullopt;
      const GifImageDesc d{gifLittleEndian16(&b[at]),
                           gifLittleEndian16(&b[at + 2]),
                           gifLittleEndian16(&b[at + 4]),
                           gifLittleEndian16(&b[at + 6]),
                           false,
                           nullptr};
      if (!frameInsideCanvas(d, header.width, header.height)) return std::nullopt;
      const std::uint8_t packed = b[at + 8];
      at += 9;
      if (packed & 0x80) at += 3u * (1u << ((packed & 0x07) + 1));
      if (at >= b.size()) return std::nullopt;
      const std::uint8_t codeSize = b[at++];
      if (codeSize < 2 || codeSize > 11 || !skipSubBlocks()) return std::nullopt;
      if (++header.frames > limits.maximumFrames) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  // Running out of data between blocks also lands here, so a missing trailer is accepted;
  // decodeGif adds one.
  if (header.frames == 0) return std::nullopt;
  return header;
}

std::optional<Raster> decodeGif(std::span<const std::uint8_t> bytes, const RasterHeader& header) {
  // A picture cut short after its last frame still shows; the reader wants the trailer.
  std::vector<std::uint8_t> ended;
  if (bytes.back() != 0x3b) {
    ended.assign(bytes.begin(), bytes.end());
    ended.push_back(0x3b);
    bytes = ended;
  }
  GifInput input{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&input, readGifInput, &error);
  if (!gif) return std::nullopt;
  // Closes the file on each return below.
  struct Closer {
    GifFileType* gif;
    ~Closer() {
      int ignored = 0;
      DGifCloseFile(gif, &ignored);
    }
  } closer{gif};
  if (DGifSlurp(gif) != GIF_OK) return std::nullopt;
  const int width = gif->SWidth, height = gif->SHeight;
  if (width != header.width || height != header.height || gif->ImageCount < 1 ||
      std::size_t(gif->ImageCount) != header.frames)
    return std::nullopt;
  Raster raster{width, height, {}};
  std::vector<std::uint32_t> canvas(std::size_t(width) * std::size_t(height), 0), previous;
  const bool animated = gif->ImageCount > 1;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& d = image.ImageDesc;
    if (!frameInsideCanvas(d, width, height) || !image.RasterBits) return std::nullopt;
    const ColorMapObject* colors = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!colors || !colors->Colors) return std::nullopt;
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    DGifSavedExtensionToGCB(gif, i, &control);
    // Saved before this frame paints, to be put back once its surface is taken.
    if (control.DisposalMode == DISPOSE_PREVIOUS) previous = canvas;
    for (int y = 0; y < d.Height; ++y) {
      const GifByteType* in = image.RasterBits + std::ptrdiff_t(y) * d.Width;
      std::uint32_t* out = canvas.data() + std::ptrdiff_t(d.Top + y) * width + d.Left;
      for (int x = 0; x < d.Width; ++x) {
        const int index = in[x];
        // Skipped pixels keep what earlier frames left there.
        if (index == control.TransparentColor || index >= colors->ColorCount) continue;
        const GifColorType& c = colors->Colors[index];
        out[x] = 0xff000000u | (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue;
      }
    }
    SurfaceHandle surface = surfaceOfCanvas(canvas, width, height);
    if (!surface) return std::nullopt;
    // Delays are in hundredths of a second: 10 gives 0.1 s, while 0 or 1 is raised to 0.02 s. A
    // lone frame gets 0.
    const double duration = animated ? std::max(control.DelayTime * 10, kMinimumGifDelayMs) / 1000.0 : 0;
    raster.frames.push_back({std::move(surface), duration});
    // Clears to transparent rather than to the file's background colour, and just the frame's own
    // rectangle.
    if (control.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = 0; y < d.Height; ++y)
        std::fill_n(canvas.data() + std::ptrdiff_t(d.Top + y) * width + d.Left, d.Width, 0u);
    } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
      canvas.swap(previous);
    }
  }
  return raster;
}

}  // namespace platform::ui::raster_codecs
