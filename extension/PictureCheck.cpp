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

bool withinLimits(std::int64_t width, std::int64_t height, const PictureLimits& limits, std::size_t frames = 1) {
  return limits.fits(width, height, frames);
}

// A PNG read by libpng one row at a time, with the frames an animated PNG says it holds (its acTL chunk, before
// the image data) counted against the caps as the app counts them. A frame that lies outside the canvas marks
// a picture no well-made encoder writes, which the app refuses too.
struct PngRead {
  std::span<const std::uint8_t> bytes;
  png_infop info = nullptr;
  std::size_t at = 0;
  std::uint32_t frames = 1;
  bool malformed = false;
};

std::uint32_t bigEndian32(const png_byte* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void readPngBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
  if (length > read->bytes.size() - read->at) png_error(png, "cut short");
  std::memcpy(out, read->bytes.data() + read->at, length);
  read->at += length;
}

int readAnimationChunk(png_structp png, png_unknown_chunkp chunk) {
  auto* read = static_cast<PngRead*>(png_get_user_chunk_ptr(png));
  const auto* data = chunk->data;
  if (std::memcmp(chunk->name, "acTL", 4) == 0) {
    read->malformed |= chunk->size < 8;
    if (!read->malformed) read->frames = bigEndian32(data);
  } else if (std::memcmp(chunk->name, "fcTL", 4) == 0) {
    read->malformed |= chunk->size < 26;
    if (read->malformed) return -1;
    const std::uint64_t width = bigEndian32(data + 4), height = bigEndian32(data + 8);
    const std::uint64_t x = bigEndian32(data + 12), y = bigEndian32(data + 16);
    read->malformed |= width == 0 || height == 0 || x + width > png_get_image_width(png, read->info) ||
                       y + height > png_get_image_height(png, read->info);
  } else {
    return 0;
  }
  return read->malformed ? -1 : 1;
}

void failPng(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietPng(png_structp, png_const_charp) {}

// Everything after the jump point lives in `read` and `row`, outside this function.
bool readPng(png_structp png, PngRead& read, std::vector<png_byte>& row, const PictureLimits& limits) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &read, readPngBytes);
  png_set_read_user_chunk_fn(png, &read, readAnimationChunk);
  png_read_info(png, read.info);
  const auto width = png_get_image_width(png, read.info), height = png_get_image_height(png, read.info);
  if (read.malformed || !withinLimits(width, height, limits, read.frames)) return false;
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, read.info);
  row.resize(png_get_rowbytes(png, read.info));
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, row.data(), nullptr);
  png_read_end(png, nullptr);
  return !read.malformed;
}

std::optional<CheckedPicture> checkPng(std::span<const std::uint8_t> bytes, const PictureLimits& limits) {
  PngRead read{bytes};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failPng, quietPng);
  if (!png) return std::nullopt;
  read.info = png_create_info_struct(png);
  std::vector<png_byte> row;
  const bool whole = read.info && readPng(png, read, row, limits);
  const int width = whole ? static_cast<int>(png_get_image_width(png, read.info)) : 0;
  const int height = whole ? static_cast<int>(png_get_image_height(png, read.info)) : 0;
  png_destroy_read_struct(&png, read.info ? &read.info : nullptr, nullptr);
  if (!whole) return std::nullopt;
  return CheckedPicture{"public.png", ".png", width, height};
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
    if (!insideCanvas(file->Image, *file) || !withinLimits(file->SWidth, file->SHeight, limits, frames)) return false;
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
