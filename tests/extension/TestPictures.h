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
#include <string>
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

inline int appendGifBytes(GifFileType* file, const GifByteType* bytes, int length) {
  static_cast<std::string*>(file->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
};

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
