#include "extension/PictureCheck.h"

#include <gif_lib.h>
#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <cstdio>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace lumipush {

namespace {

bool withinLimits(std::int64_t width, std::int64_t height, const PictureLimits& limits) {
  return width > 0 && height > 0 && width <= limits.maximumSide && height <= limits.maximumSide &&
         width * height <= limits.maximumPixels;
}

std::optional<CheckedPicture> checkPng(std::span<const std::uint8_t> bytes, const PictureLimits& limits) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  if (!withinLimits(image.width, image.height, limits)) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return CheckedPicture{"public.png", ".png", static_cast<int>(image.width), static_cast<int>(image.height)};
}

struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void jpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }
void jpegQuiet(j_common_ptr) {}

std::optional<CheckedPicture> checkJpeg(std::span<const std::uint8_t> bytes, const PictureLimits& limits) {
  jpeg_decompress_struct info;
  JpegFailure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = jpegFailed;
  failure.manager.output_message = jpegQuiet;
  // Declared before the jump point so nothing with a destructor is skipped by it.
  std::vector<JSAMPLE> row;
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !withinLimits(info.image_width, info.image_height, limits)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_start_decompress(&info);
  row.resize(static_cast<std::size_t>(info.output_width) * info.output_components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
  }
  // A file cut short decodes with a warning; a picture with missing rows is no picture.
  const bool whole = info.err->num_warnings == 0;
  const int width = static_cast<int>(info.image_width), height = static_cast<int>(info.image_height);
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (!whole) return std::nullopt;
  return CheckedPicture{"public.jpeg", ".jpg", width, height};
}

struct GifSource {
  std::span<const std::uint8_t> bytes;
  std::size_t offset = 0;
};

int readGif(GifFileType* file, GifByteType* into, int length) {
  auto* source = static_cast<GifSource*>(file->UserData);
  const std::size_t left = source->bytes.size() - source->offset;
  const std::size_t taken = std::min<std::size_t>(left, static_cast<std::size_t>(std::max(length, 0)));
  std::memcpy(into, source->bytes.data() + source->offset, taken);
  source->offset += taken;
  return static_cast<int>(taken);
}

std::optional<CheckedPicture> checkGif(std::span<const std::uint8_t> bytes, const PictureLimits& limits) {
  GifSource source{bytes};
  int error = 0;
  GifFileType* file = DGifOpen(&source, readGif, &error);
  if (!file) return std::nullopt;
  std::optional<CheckedPicture> picture;
  if (withinLimits(file->SWidth, file->SHeight, limits) && DGifSlurp(file) == GIF_OK && file->ImageCount > 0 &&
      static_cast<std::size_t>(file->ImageCount) <= limits.maximumFrames) {
    bool framesInside = true;
    for (int index = 0; index < file->ImageCount; ++index) {
      const auto& frame = file->SavedImages[index].ImageDesc;
      framesInside = framesInside && frame.Left >= 0 && frame.Top >= 0 && frame.Width > 0 && frame.Height > 0 &&
                     frame.Left + frame.Width <= file->SWidth && frame.Top + frame.Height <= file->SHeight;
    }
    if (framesInside) picture = CheckedPicture{"com.compuserve.gif", ".gif", file->SWidth, file->SHeight};
  }
  DGifCloseFile(file, &error);
  return picture;
}

bool startsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> signature) {
  return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

}  // namespace

std::optional<CheckedPicture> checkPicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits) {
  if (startsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'})) return checkPng(bytes, limits);
  if (startsWith(bytes, {0xff, 0xd8, 0xff})) return checkJpeg(bytes, limits);
  if (startsWith(bytes, {'G', 'I', 'F', '8'})) return checkGif(bytes, limits);
  return std::nullopt;
}

}  // namespace lumipush
