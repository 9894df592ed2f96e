#include "extension/PictureCheck.h"

#include <gif_lib.h>
#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <cstdio>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/codecs/JpegCapsGuard.h"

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
  platform::codecs::JpegCapsGuard caps;
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  caps.install(info, limits.jpeg);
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

bool insideCanvas(const GifImageDesc& frame, const GifFileType& file) {
  return frame.Left >= 0 && frame.Top >= 0 && frame.Width > 0 && frame.Height > 0 &&
         frame.Left + frame.Width <= file.SWidth && frame.Top + frame.Height <= file.SHeight;
}

// Reads the frames one at a time into one row, each frame's rectangle and the whole animation checked
// before its pixels are read, so a picture holds at most one row in memory whatever it claims.
bool gifFramesFit(GifFileType* file, const PictureLimits& limits) {
  const std::int64_t canvas = std::int64_t(file->SWidth) * file->SHeight;
  std::size_t frames = 0;
  std::vector<GifPixelType> row;
  while (true) {
    GifRecordType record;
    if (DGifGetRecordType(file, &record) != GIF_OK) return false;
    if (record == TERMINATE_RECORD_TYPE) return frames > 0;
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(file, &code, &block) != GIF_OK) return false;
      while (block)
        if (DGifGetExtensionNext(file, &block) != GIF_OK) return false;
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(file) != GIF_OK) return false;
    ++frames;
    // Every frame is shown on the whole canvas, as the app's own decoder keeps them.
    if (frames > limits.maximumFrames || !insideCanvas(file->Image, *file) ||
        (frames > 1 && std::int64_t(frames) * canvas > limits.maximumAnimationPixels))
      return false;
    row.resize(static_cast<std::size_t>(file->Image.Width));
    for (int y = 0; y < file->Image.Height; ++y)
      if (DGifGetLine(file, row.data(), file->Image.Width) != GIF_OK) return false;
  }
}

std::optional<CheckedPicture> checkGif(std::span<const std::uint8_t> bytes, const PictureLimits& limits) {
  GifSource source{bytes};
  int error = 0;
  GifFileType* file = DGifOpen(&source, readGif, &error);
  if (!file) return std::nullopt;
  std::optional<CheckedPicture> picture;
  if (withinLimits(file->SWidth, file->SHeight, limits) && gifFramesFit(file, limits))
    picture = CheckedPicture{"com.compuserve.gif", ".gif", file->SWidth, file->SHeight};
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
