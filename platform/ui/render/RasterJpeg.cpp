/*
 * Decodes JPEG through libjpeg, either just the header or the whole picture as one frame. libjpeg
 * reports fatal errors through a callback that must not return, so failJpeg jumps back to the
 * setjmp in readJpegHeaderInto or runJpegJob. What must survive such a jump sits in a JpegJob
 * owned by the outer function, which cleans up after success and failure alike.
 */
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "platform/codecs/JpegCapsGuard.h"
#include "platform/ui/render/RasterCodecs.h"

namespace platform::ui::raster_codecs {

namespace {

// `manager` has to stay first: failJpeg turns libjpeg's pointer to it back into a JpegFailure.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void failJpeg(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }
void ignoreJpegMessage(j_common_ptr) {}

struct JpegJob {
  jpeg_decompress_struct info;
  JpegFailure failure;
  // The decoder's working memory and scans are bounded (platform/codecs/JpegCaps.h).
  platform::codecs::JpegCapsGuard caps;
  cairo_surface_t* surface = nullptr;
  // From libjpeg's image pool, so it is never freed by hand.
  unsigned char* cmykRow = nullptr;
  // Set once the decompressor exists; destroying it is skipped otherwise.
  bool created = false;
};

// Call with the jump buffer set, as these steps can fail. The error manager goes in before
// jpeg_create_decompress, which may already report through it.
void startJpegJob(JpegJob& job, std::span<const std::uint8_t> bytes) {
  job.info.err = jpeg_std_error(&job.failure.manager);
  job.failure.manager.error_exit = failJpeg;
  job.failure.manager.output_message = ignoreJpegMessage;
  jpeg_create_decompress(&job.info);
  job.created = true;
  job.caps.install(job.info);
  jpeg_mem_src(&job.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
}

bool readJpegHeaderInto(JpegJob& job, std::span<const std::uint8_t> bytes) {
  if (setjmp(job.failure.jump)) return false;
  startJpegJob(job, bytes);
  return jpeg_read_header(&job.info, TRUE) == JPEG_HEADER_OK;
}

// CMYK as Adobe writes it is stored inverted.
void cmykRowToArgb(const unsigned char* in, std::uint32_t* out, int width, bool inverted) {
  for (int x = 0; x < width; ++x, in += 4) {
    std::uint32_t c = in[0], m = in[1], y = in[2], k = in[3];
    // After this each value is 255 minus its ink, so a channel is colour times key: ink 0 with
    // black ink 55 gives 255 * 200 / 255 = 200.
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    out[x] = 0xff000000u | ((c * k / 255) << 16) | ((m * k / 255) << 8) | (y * k / 255);
  }
}

bool runJpegJob(JpegJob& job, std::span<const std::uint8_t> bytes, const RasterHeader& header) {
  if (setjmp(job.failure.jump)) return false;
  startJpegJob(job, bytes);
  if (jpeg_read_header(&job.info, TRUE) != JPEG_HEADER_OK) return false;
  if (int(job.info.image_width) != header.width || int(job.info.image_height) != header.height) return false;
  // libjpeg doesn't convert CMYK or YCCK to RGB, so those come out as CMYK and are converted row
  // by row below. Other pictures are written straight into the surface, in the byte order of
  // Cairo's native-endian ARGB32; their opaque alpha makes premultiplying needless.
  const bool cmyk = job.info.jpeg_color_space == JCS_CMYK || job.info.jpeg_color_space == JCS_YCCK;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  job.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
#else
  job.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_ARGB;
#endif
  jpeg_start_decompress(&job.info);
  const int width = int(job.info.output_width), height = int(job.info.output_height);
  if (width != header.width || height != header.height) return false;
  job.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(job.surface) != CAIRO_STATUS_SUCCESS) return false;
  cairo_surface_flush(job.surface);
  unsigned char* data = cairo_image_surface_get_data(job.surface);
  const int stride = cairo_image_surface_get_stride(job.surface);
  if (cmyk) {
    job.cmykRow = static_cast<unsigned char*>(
        (*job.info.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&job.info), JPOOL_IMAGE, std::size_t(width) * 4));
  }
  while (job.info.output_scanline < job.info.output_height) {
    const int y = int(job.info.output_scanline);
    unsigned char* row = data + std::ptrdiff_t(y) * stride;
    JSAMPROW target = cmyk ? job.cmykRow : row;
    if (jpeg_read_scanlines(&job.info, &target, 1) != 1) return false;
    if (cmyk) cmykRowToArgb(job.cmykRow, reinterpret_cast<std::uint32_t*>(row), width, job.info.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&job.info);
  cairo_surface_mark_dirty(job.surface);
  return true;
}

}  // namespace

std::optional<RasterHeader> readJpegHeader(std::span<const std::uint8_t> bytes) {
  JpegJob job{};
  const bool ok = readJpegHeaderInto(job, bytes);
  RasterHeader header{RasterFormat::Jpeg, int(job.info.image_width), int(job.info.image_height), 1};
  if (job.created) jpeg_destroy_decompress(&job.info);
  if (!ok) return std::nullopt;
  return header;
}

std::optional<Raster> decodeJpeg(std::span<const std::uint8_t> bytes, const RasterHeader& header) {
  JpegJob job{};
  const bool ok = runJpegJob(job, bytes, header);
  if (job.created) jpeg_destroy_decompress(&job.info);
  // Taken over even after a failure, since runJpegJob may leave a partly filled surface in the
  // job.
  SurfaceHandle surface = adoptSurface(job.surface);
  if (!ok || !surface) return std::nullopt;
  return Raster{header.width, header.height, {RasterFrame{surface, 0}}};
}

}  // namespace platform::ui::raster_codecs
