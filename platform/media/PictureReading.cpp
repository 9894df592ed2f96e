/*
 * Turns picture bytes into decoded pixels, and picture files into images that carry both. A file
 * goes through a capped read, the raster decoder and a check of its first frame, and then becomes
 * an image with those pixels attached; a step that fails ends the chain with nothing. The
 * background variant runs the same chain on the global queue and posts the result to the main
 * queue.
 */
#include "platform/media/PictureReading.h"

#include <span>

#include "platform/foundation/DispatchQueue.h"
#include "platform/media/FileReading.h"
#include "platform/ui/render/RasterDecoder.h"

namespace platform::media {

std::shared_ptr<const ui::ImageData> decodedPicture(const ui::uikit::Image& image) {
  if (image.source.kind != ui::ImageSource::Kind::Bytes) return nullptr;
  // Attached pixels win over the bytes, so an image from readPickedPicture is not decoded again
  // here.
  if (image.source.decoded) return image.source.decoded;
  if (!image.source.bytes) return nullptr;
  return ui::ImageData::decode(std::span<const std::uint8_t>(*image.source.bytes));
}

std::optional<PictureFile> readPictureFile(const std::filesystem::path& path, std::size_t maximumBytes) {
  auto read = readFileAtMost(path, maximumBytes);
  if (!read) return std::nullopt;
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*read));
  auto raster = ui::decodeRaster(*bytes);
  // Checked here so that a PictureFile, once returned, has a non-null firstFrame.
  if (!raster || raster->frames.empty() || !raster->frames.front().surface) return std::nullopt;
  return PictureFile{std::move(bytes), raster->frames.front().surface};
}

std::optional<ui::uikit::Image> readPickedPicture(const std::filesystem::path& path, std::size_t maximumBytes) {
  auto picture = readPictureFile(path, maximumBytes);
  if (!picture) return std::nullopt;
  auto decoded = ui::ImageData::fromSurface(picture->firstFrame);
  if (!decoded) return std::nullopt;
  auto image = ui::uikit::Image::fromBytes(picture->bytes, decoded->size());
  image.source.decoded = std::move(decoded);
  return image;
}

void readPickedPictureInBackground(std::filesystem::path path, std::size_t maximumBytes,
                                   std::function<void(std::optional<ui::uikit::Image>)> done) {
  foundation::DispatchQueue::global().async([path = std::move(path), maximumBytes, done = std::move(done)]() mutable {
    auto picture = readPickedPicture(path, maximumBytes);
    // Both lambdas are mutable so that the picture and `done` can be moved along. `done` is called
    // for an empty result too, so the caller also hears of a failure.
    foundation::DispatchQueue::main().async(
        [picture = std::move(picture), done = std::move(done)]() mutable { done(std::move(picture)); });
  });
}

}  // namespace platform::media
