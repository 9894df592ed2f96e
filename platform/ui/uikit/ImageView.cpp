/*
 * Draws a picture and plays animated ones as a chain of one-shot tasks, each of which advances the
 * frame and posts the next. The pending task is held in `nextFrame_`, which also tells whether the
 * animation is running. Setting a picture or leaving the window cancels it, and entering a window
 * starts the chain again from the current frame.
 */
#include "platform/ui/uikit/ImageView.h"

#include <chrono>

namespace platform::ui::uikit {

ImageView::~ImageView() { stopAnimating(); }

void ImageView::setImage(std::optional<Image> image) {
  // Comes first because scheduleNextFrame does nothing while a task is pending: the old picture's
  // timer would otherwise stay and advance the new one.
  stopAnimating();
  image_ = std::move(image);
  frame_ = 0;
  scheduleNextFrame();
  setNeedsDisplay();
}

void ImageView::didMoveToWindow() {
  if (isInWindow())
    scheduleNextFrame();
  else
    stopAnimating();
}

void ImageView::scheduleNextFrame() {
  if (nextFrame_ || !image_ || !image_->isAnimated() || !isInWindow()) return;
  double seconds = (*image_->frames)[frame_].duration;
  // A frame without a duration stays.
  if (seconds <= 0) return;
  auto delay = std::chrono::duration_cast<platform::foundation::Duration>(std::chrono::duration<double>(seconds));
  // The task is cancelled when the view stops animating or goes away, so it never outlives the view.
  nextFrame_ = platform::foundation::RunLoop::main().postBeat(delay, [this] {
    // Cleared at once, or scheduleNextFrame below would take this finished task for a pending one
    // and the chain would end.
    nextFrame_.reset();
    if (!image_ || !image_->isAnimated()) return;
    // Three frames go 0, 1, 2, then (2 + 1) % 3 = 0.
    frame_ = (frame_ + 1) % image_->frames->size();
    setNeedsDisplay();
    scheduleNextFrame();
  });
}

void ImageView::stopAnimating() {
  if (!nextFrame_) return;
  nextFrame_->cancel();
  nextFrame_.reset();
}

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
  // A list of one frame does not count as animated and draws `source`. The index stays in range
  // because setImage resets it and each step wraps it.
  const ImageSource& source = image_->isAnimated() ? (*image_->frames)[frame_].source : image_->source;
  list.add(draw::Image{source, frame, mode, image_->isTemplate, effectiveTintColor()});
}

std::string ImageView::describe() const {
  if (!image_) return "image=none";
  // Counted from one: index 0 of three frames reads "frame=1/3".
  if (image_->isAnimated())
    return "image=animated frame=" + std::to_string(frame_ + 1) + "/" + std::to_string(image_->frames->size());
  if (image_->source.kind == ImageSource::Kind::Bytes) return "image=bytes";
  return "image=\"" + image_->source.name + "\"" + (image_->isTemplate ? " template" : "");
}

}  // namespace platform::ui::uikit
