/*
 * Builds pictures from an asset name, decoded bytes or a list of frames. Only a named picture
 * looks up its size, once, when it is made; the others take the caller's.
 */
#include "platform/ui/uikit/Image.h"

#include "platform/ui/render/AssetCatalog.h"

namespace platform::ui::uikit {

Image Image::named(std::string name) {
  Image image;
  image.source = {ImageSource::Kind::Asset, std::move(name), nullptr};
  image.size = AssetCatalog::current().imageSize(image.source).value_or(Size{});
  return image;
}

Image Image::fromBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes, Size size) {
  Image image;
  image.source = {ImageSource::Kind::Bytes, {}, std::move(bytes)};
  image.size = size;
  return image;
}

Image Image::animated(std::vector<ImageFrame> frames, Size size) {
  Image image;
  image.size = size;
  if (frames.empty()) return image;
  // Copied before the list is moved from on the next line.
  image.source = frames.front().source;
  image.frames = std::make_shared<const std::vector<ImageFrame>>(std::move(frames));
  return image;
}

}  // namespace platform::ui::uikit
