#include "platform/ui/uikit/ImageView.h"

namespace platform::ui::uikit {

std::optional<Size> ImageView::intrinsicContentSize() const {
  if (!image_) return std::nullopt;
  return image_->size;
}

void ImageView::drawContent(DisplayList& list, Rect frame) const {
  if (!image_) return;
  ContentMode mode = ContentMode::Stretch;
  switch (contentMode()) {
    case ViewContentMode::ScaleToFill:
      mode = ContentMode::Stretch;
      break;
    case ViewContentMode::ScaleAspectFit:
      mode = ContentMode::Fit;
      break;
    case ViewContentMode::ScaleAspectFill:
      mode = ContentMode::Fill;
      break;
    case ViewContentMode::Center:
      mode = ContentMode::Original;
      break;
  }
  list.add(draw::Image{image_->source, frame, mode, image_->isTemplate, effectiveTintColor()});
}

std::string ImageView::describe() const {
  if (!image_) return "image=none";
  if (image_->source.kind == ImageSource::Kind::Bytes) return "image=bytes";
  return "image=\"" + image_->source.name + "\"" + (image_->isTemplate ? " template" : "");
}

}  // namespace platform::ui::uikit
