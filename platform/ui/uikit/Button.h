#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/uikit/Control.h"
#include "platform/ui/uikit/Image.h"
#include "platform/ui/uikit/ImageView.h"
#include "platform/ui/uikit/Label.h"

namespace platform::ui::uikit {

enum class ControlState { Normal, Highlighted, Disabled, Selected };

// A tappable control with a title and an image per state (falling back to the normal state's), a tint for
// template images, and the selected and enabled flags of every control.
class Button : public Control {
public:
  explicit Button(Rect frame = {});
  std::string className() const override { return "UIButton"; }

  void setTitle(std::optional<std::string> title, ControlState state);
  std::optional<std::string> title(ControlState state) const;
  void setTitleColor(std::optional<Color> color, ControlState state);
  void setImage(std::optional<Image> image, ControlState state);
  std::optional<Image> image(ControlState state) const;
  // The title and image for the present state.
  std::optional<std::string> currentTitle() const;
  std::optional<Image> currentImage() const;
  ControlState currentState() const;

  Label& titleLabel() { return *titleLabel_; }
  // Shows the current image; absent until the button has an image.
  ImageView* imageView() const { return currentImage() ? imageView_.get() : nullptr; }

  void setSelected(bool selected) override;
  void setEnabled(bool enabled) override;
  // A tap as the platform delivers it: touch-up-inside when the button is enabled and interactive.
  void tap();

  void layoutSubviews() override;
  std::optional<Size> intrinsicContentSize() const override;
  std::string describe() const override;

private:
  void refresh();
  std::map<ControlState, std::string> titles_;
  std::map<ControlState, Color> titleColors_;
  std::map<ControlState, Image> images_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ImageView> imageView_;
};

}  // namespace platform::ui::uikit
