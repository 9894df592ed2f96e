#pragma once

#include <optional>

#include "platform/ui/uikit/Image.h"
#include "platform/ui/uikit/View.h"

namespace platform::ui::uikit {

// Shows one picture in its bounds by its content mode; template pictures take the tint colour.
class ImageView : public View {
public:
  using View::View;
  explicit ImageView(std::optional<Image> image) { setImage(std::move(image)); }
  std::string className() const override { return "UIImageView"; }

  const std::optional<Image>& image() const { return image_; }
  void setImage(std::optional<Image> image) { image_ = std::move(image); }

  std::optional<Size> intrinsicContentSize() const override;
  std::string describe() const override;

protected:
  void drawContent(DisplayList& list, Rect frame) const override;

private:
  std::optional<Image> image_;
};

}  // namespace platform::ui::uikit
