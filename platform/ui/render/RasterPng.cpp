/*
 * Checks a PNG's chunk structure, then decodes its still image through libpng. walkPng reads chunk
 * lengths and a few fields by hand, bounding size and frame count; decodePng sets up libpng with
 * that size as its limit, and runPngJob does the decoding. Errors raised while decoding reach
 * failPng, which jumps back into runPngJob and makes it return false, so releasing the rows, the
 * libpng structs and the surface is left to decodePng.
 */
#include <png.h>

#include <cstring>

#include "platform/ui/render/RasterCodecs.h"

namespace platform::ui::raster_codecs {

namespace {

std::uint32_t pngBigEndian32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

struct PngInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
};

void readPngInput(png_structp png, png_bytep out, png_size_t length) {
  auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
  // png_error doesn't return, so the copy below is reached with enough bytes left.
  if (length > input->size - input->at) png_error(png, "cut short");
  std::memcpy(out, input->data + input->at, length);
  input->at += length;
}

void failPng(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignorePngWarning(png_structp, png_const_charp) {}

// Everything the decode touches after its jump point lives here, outside the function that sets it.
struct PngJob {
  PngInput input;
  png_structp png = nullptr;
  png_infop info = nullptr;
  cairo_surface_t* surface = nullptr;
  // Allocated with png_malloc; decodePng frees it while `png` still exists.
  png_bytep* rows = nullptr;
};

bool runPngJob(PngJob& job, int width, int height) {
  if (setjmp(png_jmpbuf(job.png))) return false;
  png_set_read_fn(job.png, &job.input, readPngInput);
  png_read_info(job.png, job.info);
  if (int(png_get_image_width(job.png, job.info)) != width || int(png_get_image_height(job.png, job.info)) != height)
    return false;
  const int colorType = png_get_color_type(job.png, job.info);
  if (png_get_bit_depth(job.png, job.info) == 16) png_set_strip_16(job.png);
  // Turns palettes into RGB, widens samples under 8 bits and turns a transparency chunk into
  // alpha. With the grey and filler steps, each colour type ends as four 8-bit channels.
  png_set_expand(job.png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(job.png);
  // Adds an opaque alpha to pixels that have none; real alpha is left alone.
  png_set_filler(job.png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(job.png);
  png_read_update_info(job.png, job.info);
  // Rows are decoded straight into the surface, so they must be just four bytes a pixel: 400 for a
  // width of 100.
  if (png_get_rowbytes(job.png, job.info) != png_size_t(width) * 4) return false;
  job.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(job.surface) != CAIRO_STATUS_SUCCESS) return false;
  cairo_surface_flush(job.surface);
  unsigned char* data = cairo_image_surface_get_data(job.surface);
  const int stride = cairo_image_surface_get_stride(job.surface);
  job.rows = static_cast<png_bytep*>(png_malloc(job.png, sizeof(png_bytep) * png_size_t(height)));
  for (int y = 0; y < height; ++y) job.rows[y] = data + std::ptrdiff_t(y) * stride;
  png_read_image(job.png, job.rows);
  // libpng delivers R, G, B, A bytes with straight alpha, while Cairo's ARGB32 is a premultiplied
  // native-endian word.
  premultiplyRgbaRows(data, width, height, stride);
  cairo_surface_mark_dirty(job.surface);
  return true;
}

}  // namespace

std::optional<RasterHeader> walkPng(std::span<const std::uint8_t> b, const RasterLimits& limits) {
  RasterHeader header{RasterFormat::Png};
  // Past the signature, which is not compared here. The caller must supply at least these eight
  // bytes, as the subtraction below is unsigned.
  std::size_t at = 8;
  bool sawHeader = false;
  // Length, type and checksum take four bytes each, so 12 is the smallest chunk.
  while (b.size() - at >= 12) {
    const std::uint32_t length = pngBigEndian32(&b[at]);
    if (length > 0x7fffffffu || b.size() - at - 12 < length) return std::nullopt;
    const std::uint8_t* type = &b[at + 4];
    const std::uint8_t* data = &b[at + 8];
    auto is = [type](const char* name) { return std::memcmp(type, name, 4) == 0; };
    if (!sawHeader) {
      if (!is("IHDR") || length != 13) return std::nullopt;
      const std::uint32_t width = pngBigEndian32(data), height = pngBigEndian32(data + 4);
      if (width == 0 || height == 0 || width > std::uint32_t(limits.maximumSide) ||
          height > std::uint32_t(limits.maximumSide))
        return std::nullopt;
      header.width = int(width);
      header.height = int(height);
      sawHeader = true;
    } else if (is("acTL")) {
      if (length < 8) return std::nullopt;
      const std::uint32_t frames = pngBigEndian32(data);
      if (frames == 0 || frames > limits.maximumFrames) return std::nullopt;
      header.frames = frames;
    } else if (is("fcTL")) {
      // Only the still image is shown, but an animation frame that lies outside the canvas marks a
      // picture no well-made encoder writes.
      if (length < 26) return std::nullopt;
      // 64-bit, so that the sum of two 32-bit fields can't wrap past the canvas check.
      const std::uint64_t w = pngBigEndian32(data + 4), h = pngBigEndian32(data + 8);
      const std::uint64_t x = pngBigEndian32(data + 12), y = pngBigEndian32(data + 16);
      if (w == 0 || h == 0 || x + w > std::uint64_t(header.width) || y + h > std::uint64_t(header.height))
        return std::nullopt;
    } else if (is("IEND")) {
      return header;
    }
    // IHDR, with 13 data bytes, moves `at` from 8 to 33.
    at += 12 + std::size_t(length);
  }
  // The data ended before IEND, so a picture cut short is refused.
  return std::nullopt;
}

std::optional<Raster> decodePng(std::span<const std::uint8_t> bytes, const RasterHeader& header) {
  PngJob job{{bytes.data(), bytes.size()}};
  job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failPng, ignorePngWarning);
  if (!job.png) return std::nullopt;
  job.info = png_create_info_struct(job.png);
  if (!job.info) {
    png_destroy_read_struct(&job.png, nullptr, nullptr);
    return std::nullopt;
  }
  png_set_user_limits(job.png, std::uint32_t(header.width), std::uint32_t(header.height));
  // Text and profile chunks are held to a size a picture's metadata can really need.
  png_set_chunk_malloc_max(job.png, 8 * 1024 * 1024);
  const bool ok = runPngJob(job, header.width, header.height);
  if (job.rows) png_free(job.png, job.rows);
  png_destroy_read_struct(&job.png, &job.info, nullptr);
  SurfaceHandle surface = adoptSurface(job.surface);
  if (!ok || !surface) return std::nullopt;
  return Raster{header.width, header.height, {RasterFrame{surface, 0}}};
}

}  // namespace platform::ui::raster_codecs
