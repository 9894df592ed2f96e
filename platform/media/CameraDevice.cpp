/*
 * Wraps a cairo surface as a camera frame that the UI can show as an image.
 */
#include "platform/media/CameraDevice.h"

#include "platform/ui/render/ImageData.h"

namespace platform::media {

CameraFrame::CameraFrame(std::shared_ptr<cairo_surface_t> surface) : surface_(std::move(surface)) {
  // A null surface gives a frame of 0 by 0 whose image is left at its defaults.
  if (!surface_) return;
  image_.source.kind = ui::ImageSource::Kind::Bytes;
  // The pixels are supplied already decoded on the next line, so the byte list stays empty.
  image_.source.bytes = std::make_shared<const std::vector<std::uint8_t>>();
  image_.source.decoded = ui::ImageData::fromSurface(surface_);
  image_.size = {double(width()), double(height())};
}

int CameraFrame::width() const { return surface_ ? cairo_image_surface_get_width(surface_.get()) : 0; }
int CameraFrame::height() const { return surface_ ? cairo_image_surface_get_height(surface_.get()) : 0; }

}  // namespace platform::media
