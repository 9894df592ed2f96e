#pragma once

// Pictures as the media code reads them: the pixels of a picture a view holds (its bytes, or the pixels a camera
// frame already carries), and picture files read whole.

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "config/InputCaps.h"
#include "platform/ui/render/ImageData.h"
#include "platform/ui/uikit/Image.h"

namespace platform::media {

// The picture decoded: what it already carries decoded, else its bytes decoded. Null for a picture that is not
// bytes (an asset, a symbol, an address) or bytes that are no picture.
std::shared_ptr<const ui::ImageData> decodedPicture(const ui::uikit::Image& image);

// A PNG, JPEG or GIF file: its bytes and its first picture as premultiplied ARGB32, at the picture's size.
struct PictureFile {
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  std::shared_ptr<cairo_surface_t> firstFrame;
};

// Nothing for a missing or empty file, one that is not a regular file, one past `maximumBytes` (however it grows
// while it is read: no more than one byte past the cap is ever read), or one that is no such picture.
std::optional<PictureFile> readPictureFile(
    const std::filesystem::path& path, std::size_t maximumBytes = yumbora::config::kStillPictureCaps.maximumFileBytes);
// A picture file as a picker hands it on: its bytes, with the pixels read from them so that cropping and drawing
// the pick decode it no second time. Nothing where readPictureFile gives nothing.
std::optional<ui::uikit::Image> readPickedPicture(
    const std::filesystem::path& path, std::size_t maximumBytes = yumbora::config::kStillPictureCaps.maximumFileBytes);
// readPickedPicture off the main queue: `done` gets the picture, or nothing, on the main queue, so no file, however
// slow or large, holds the screen while it is read and decoded.
void readPickedPictureInBackground(std::filesystem::path path, std::size_t maximumBytes,
                                   std::function<void(std::optional<ui::uikit::Image>)> done);

}  // namespace platform::media
