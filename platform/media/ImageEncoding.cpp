/*
 * Encodes a picture as JPEG or PNG bytes in memory. Both begin by drawing the decoded picture onto
 * a premultiplied ARGB32 surface, over white for JPEG, which has no alpha, and over transparency
 * for PNG. JPEG rows are repacked as RGB one at a time, while PNG first gets a full buffer of
 * straight RGBA. Both libraries report errors by jumping back to a setjmp point, where the encoder
 * is destroyed and the caller gets no data.
 */
#include "platform/media/ImageEncoding.h"

#include <cairo.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include "platform/media/PictureReading.h"

namespace platform::media {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The picture drawn at its own pixel size onto premultiplied ARGB32, over `background` when one is given.
std::optional<Surface> rasterise(const ui::uikit::Image& image, bool opaqueWhite) {
  auto decoded = decodedPicture(image);
  if (!decoded) return std::nullopt;
  const int width = static_cast<int>(std::lround(decoded->size().width));
  const int height = static_cast<int>(std::lround(decoded->size().height));
  // Sizes are rounded to whole pixels, so a side under half a pixel becomes 0 and gives nothing.
  if (width <= 0 || height <= 0) return std::nullopt;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  cairo_t* cr = cairo_create(surface.get());
  if (opaqueWhite) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  decoded->draw(cr, ui::Rect{{0, 0}, {static_cast<double>(width), static_cast<double>(height)}});
  cairo_destroy(cr);
  // Cairo requires a flush before the surface's pixels are read directly, as both encoders do.
  cairo_surface_flush(surface.get());
  return surface;
}

// libjpeg reports errors through a callback that must not return.
struct JpegErrors {
  // Must stay the first member: jpegFailed casts the manager's address back to the whole struct to
  // reach the jump buffer.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void jpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

// Holds the encoder's output buffer outside the jump's reach.
struct JpegOutput {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // jpeg_mem_dest allocates with malloc, so the buffer is released with free, after success and
  // failure alike.
  ~JpegOutput() { std::free(buffer); }
};

bool encodeJpeg(cairo_surface_t* surface, int quality, JpegOutput& output) {
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  // Built before setjmp, so that an error jump lands within its lifetime and the normal return
  // destroys it.
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  jpeg_compress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.manager);
  // Must follow jpeg_std_error, which installs a default error_exit that ends the process.
  errors.manager.error_exit = jpegFailed;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &output.buffer, &output.size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; quality comes after because the
  // defaults would reset it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    const auto* source = reinterpret_cast<const std::uint32_t*>(pixels + info.next_scanline * stride);
    // A pixel 0xFF336699 becomes the bytes 0x33, 0x66, 0x99, and its alpha is dropped.
    for (int x = 0; x < width; ++x) {
      // Opaque after the white background, so the premultiplied channels are the colour itself.
      row[x * 3] = static_cast<unsigned char>(source[x] >> 16);
      row[x * 3 + 1] = static_cast<unsigned char>(source[x] >> 8);
      row[x * 3 + 2] = static_cast<unsigned char>(source[x]);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

void appendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void flushPng(png_structp) {}

}  // namespace

std::optional<std::vector<std::uint8_t>> jpegData(const ui::uikit::Image& image, double compressionQuality) {
  auto surface = rasterise(image, true);
  if (!surface) return std::nullopt;
  // Scaled to libjpeg's range: 0.8 becomes 80, 0 becomes 1 and 1.5 becomes 100.
  const int quality = std::clamp(static_cast<int>(std::lround(compressionQuality * 100)), 1, 100);
  JpegOutput output;
  if (!encodeJpeg(surface->get(), quality, output) || output.size == 0) return std::nullopt;
  return std::vector<std::uint8_t>(output.buffer, output.buffer + output.size);
}

std::optional<std::vector<std::uint8_t>> pngData(const ui::uikit::Image& image) {
  auto surface = rasterise(image, false);
  if (!surface) return std::nullopt;
  cairo_surface_t* raster = surface->get();
  const int width = cairo_image_surface_get_width(raster), height = cairo_image_surface_get_height(raster);
  const int stride = cairo_image_surface_get_stride(raster);
  const unsigned char* pixels = cairo_image_surface_get_data(raster);

  // Straight (not premultiplied) RGBA rows, as PNG keeps them.
  std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    const auto* source = reinterpret_cast<const std::uint32_t*>(pixels + y * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = source[x];
      const unsigned alpha = pixel >> 24;
      // Undoes the premultiplication with rounding: channel 64 at alpha 128 gives (64 * 255 + 64)
      // / 128 = 128. Alpha 0 gives 0, which avoids dividing by zero, and the cap covers a channel
      // larger than its alpha.
      auto straight = [alpha](unsigned channel) {
        return static_cast<unsigned char>(alpha == 0 ? 0 : std::min(255u, (channel * 255 + alpha / 2) / alpha));
      };
      unsigned char* out = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      out[0] = straight((pixel >> 16) & 0xFF);
      out[1] = straight((pixel >> 8) & 0xFF);
      out[2] = straight(pixel & 0xFF);
      out[3] = static_cast<unsigned char>(alpha);
    }
  }

  std::vector<std::uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  // Without an info struct, setjmp is not reached. Otherwise a libpng error in a later call comes
  // back here with a nonzero value, and either way the write struct is freed.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return std::nullopt;
  }
  png_set_write_fn(png, &bytes, appendPng, flushPng);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, &rgba[static_cast<std::size_t>(y) * width * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace platform::media
