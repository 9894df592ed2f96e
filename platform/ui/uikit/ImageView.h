#pragma once

#include <cstddef>
#include <optional>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/uikit/Image.h"
#include "platform/ui/uikit/View.h"

namespace platform::ui::uikit {

// Shows one picture in its bounds by its content mode; template pictures take the tint colour. An animated
// picture plays its frames in a loop on the main run loop's clock while the view is in a window, from the
// first frame each time it is set; it stops where it is when the view leaves the window.
class ImageView : public View {
public:
  using View::View;
  explicit ImageView(std::optional<Image> image) { setImage(std::move(image)); }
  ~ImageView() override;
  std::string className() const override { return "UIImageView"; }

  const std::optional<Image>& image() const { return image_; }
  void setImage(std::optional<Image> image);
  // The frame of an animated picture being shown (0 for a still one).
  std::size_t currentFrame() const { return frame_; }
  bool isAnimating() const { return nextFrame_.has_value(); }

  std::optional<Size> intrinsicContentSize() const override;
  std::string describe() const override;
  void didMoveToWindow() override;

protected:
  void drawContent(DisplayList& list, Rect frame) const override;

private:
  void scheduleNextFrame();
  void stopAnimating();

  std::optional<Image> image_;
  std::size_t frame_ = 0;
  std::optional<platform::foundation::DelayedTask> nextFrame_;
};

}  // namespace platform::ui::uikit
