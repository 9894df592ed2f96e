#include "platform/media/PictureReading.h"

#include <fstream>
#include <iterator>
#include <span>

#include "platform/ui/render/RasterDecoder.h"

namespace platform::media {

namespace {

constexpr std::uintmax_t kMaximumPictureFileBytes = 64u << 20;

}  // namespace

std::shared_ptr<const ui::ImageData> decodedPicture(const ui::uikit::Image& image) {
  if (image.source.kind != ui::ImageSource::Kind::Bytes) return nullptr;
  if (image.source.decoded) return image.source.decoded;
  if (!image.source.bytes) return nullptr;
  return ui::ImageData::decode(std::span<const std::uint8_t>(*image.source.bytes));
}

std::optional<PictureFile> readPictureFile(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size == 0 || size > kMaximumPictureFileBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  auto bytes = std::make_shared<std::vector<std::uint8_t>>((std::istreambuf_iterator<char>(in)),
                                                           std::istreambuf_iterator<char>());
  auto raster = ui::decodeRaster(*bytes);
  if (!raster || raster->frames.empty() || !raster->frames.front().surface) return std::nullopt;
  return PictureFile{std::move(bytes), raster->frames.front().surface};
}

std::optional<ui::uikit::Image> readPickedPicture(const std::filesystem::path& path) {
  auto picture = readPictureFile(path);
  if (!picture) return std::nullopt;
  auto decoded = ui::ImageData::fromSurface(picture->firstFrame);
  if (!decoded) return std::nullopt;
  auto image = ui::uikit::Image::fromBytes(picture->bytes, decoded->size());
  image.source.decoded = std::move(decoded);
  return image;
}

}  // namespace platform::media
