#pragma once

// Small pictures encoded by the codec libraries themselves, for the image server of the tests.
#include <gif_lib.h>
#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <cstdio>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumipush::testing {

inline std::string pngPicture(int width, int height, std::uint8_t shade = 200) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3, shade);
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

// A JPEG of one shade with `components` of 3 (RGB) or as `progressiveJpegPicture` says, written by libjpeg;
// `configure` may change the encoder's settings after its defaults.
inline std::string encodedJpeg(int width, int height, int components,
                               const std::function<void(jpeg_compress_struct&)>& configure = {}) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&info);
  if (configure) configure(info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * components, 120);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

inline std::string jpegPicture(int width, int height) { return encodedJpeg(width, height, 3); }

// A progressive JPEG of one shade with `components` of 1 (grey), 3 (YCbCr, no subsampling) or 4 (CMYK). With
// `scans` zero libjpeg's usual progression (about ten scans); else that many scans: each component's DC, then
// each coefficient on its own in five passes of successive approximation, as far as `scans` reaches.
inline std::string progressiveJpegPicture(int width, int height, int components, int scans = 0) {
  std::vector<jpeg_scan_info> script;
  return encodedJpeg(width, height, components, [&](jpeg_compress_struct& info) {
    for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    if (scans == 0) {
      jpeg_simple_progression(&info);
      return;
    }
    auto add = [&](int component, int first, int last, int high, int low) {
      if (static_cast<int>(script.size()) >= scans) return;
      jpeg_scan_info scan{};
      scan.comps_in_scan = 1;
      scan.component_index[0] = component;
      scan.Ss = first, scan.Se = last, scan.Ah = high, scan.Al = low;
      script.push_back(scan);
    };
    for (int c = 0; c < components; ++c) add(c, 0, 0, 0, 0);
    for (int c = 0; c < components; ++c)
      for (int k = 1; k < 64; ++k)
        for (int low = 4; low >= 0; --low) add(c, k, k, low == 4 ? 0 : low + 1, low);
    info.scan_info = script.data();
    info.num_scans = static_cast<int>(script.size());
  });
}

// The picture with its frame header (SOF) claiming `width` × `height`, the rest of the file unchanged.
inline std::string withJpegSize(std::string jpeg, int width, int height) {
  for (std::size_t at = 2; at + 9 < jpeg.size();) {
    const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
    const std::size_t length =
        (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
    if (marker >= 0xc0 && marker <= 0xc2) {
      jpeg[at + 5] = static_cast<char>(height >> 8), jpeg[at + 6] = static_cast<char>(height);
      jpeg[at + 7] = static_cast<char>(width >> 8), jpeg[at + 8] = static_cast<char>(width);
      return jpeg;
    }
    at += 2 + length;
  }
  return jpeg;
}

// A frame's rectangle on the canvas.
struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
};

inline void appendPngBytes(png_structp png, png_bytep bytes, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(bytes), length);
}

// A grey `width` × `height` animated PNG written by libpng: an acTL chunk saying it holds `frames` frames and the
// first frame's fcTL before the image data (the still image, frame one), and each later frame's fcTL and fdAT after
// it. Every frame covers `frame` (the whole canvas unless told).
inline std::string animatedPngPicture(int width, int height, std::uint32_t frames, std::optional<GifFrame> frame = {}) {
  const GifFrame area = frame.value_or(GifFrame{0, 0, width, height});
  auto be32 = [](std::uint32_t value) {
    return std::string{char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
  };
  std::uint32_t sequence = 0;
  auto frameControl = [&] {
    return be32(sequence++) + be32(area.width) + be32(area.height) + be32(area.left) + be32(area.top) +
           std::string("\0\x01\0\x0a\0\0", 6);
  };
  std::vector<std::pair<std::string, std::string>> before{{"acTL", be32(frames) + be32(0)}, {"fcTL", frameControl()}};
  std::vector<std::pair<std::string, std::string>> after;
  for (std::uint32_t i = 1; i < frames; ++i) {
    after.emplace_back("fcTL", frameControl());
    after.emplace_back("fdAT", be32(sequence++) + std::string("\x78\x9c\x03\0\0\0\0\x01", 8));
  }
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, appendPngBytes, nullptr);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, nullptr, 0);
  std::vector<png_unknown_chunk> chunks;
  for (auto* list : {&before, &after})
    for (auto& [name, data] : *list) {
      png_unknown_chunk chunk{};
      std::memcpy(chunk.name, name.data(), 4);
      chunk.data = reinterpret_cast<png_bytep>(data.data());
      chunk.size = data.size();
      chunk.location = list == &before ? PNG_HAVE_IHDR : PNG_AFTER_IDAT;
      chunks.push_back(chunk);
    }
  png_set_unknown_chunks(png, info, chunks.data(), static_cast<int>(chunks.size()));
  for (std::size_t i = 0; i < chunks.size(); ++i)
    png_set_unknown_chunk_location(png, info, static_cast<int>(i), chunks[i].location);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(width), 180);
  for (int y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

inline int appendGifBytes(GifFileType* file, const GifByteType* bytes, int length) {
  static_cast<std::string*>(file->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

// One-colour frames on a `width` × `height` canvas; more than one make an animation (GIF89a).
inline std::string gifPicture(int width, int height, const std::vector<GifFrame>& frames) {
  std::string out;
  int error = 0;
  GifFileType* file = EGifOpen(&out, appendGifBytes, &error);
  GifColorType colours[2] = {{0, 0, 0}, {255, 128, 0}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  if (frames.size() > 1) EGifSetGifVersion(file, true);
  EGifPutScreenDesc(file, width, height, 1, 0, map);
  for (const auto& frame : frames) {
    EGifPutImageDesc(file, frame.left, frame.top, frame.width, frame.height, false, nullptr);
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.width), 1);
    for (int y = 0; y < frame.height; ++y) EGifPutLine(file, line.data(), frame.width);
  }
  EGifCloseFile(file, &error);
  GifFreeMapObject(map);
  return out;
}

inline std::string gifPicture(int width, int height) { return gifPicture(width, height, {{0, 0, width, height}}); }

}  // namespace lumipush::testing
