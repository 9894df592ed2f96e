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

inline std::string jpegPicture(int width, int height) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3, 120);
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
