/*
 * Keeps titles, title colours and images in maps by state and shows the values for the current
 * state through one label and one image view. The setters change a map or a flag and then call
 * refresh, which looks the values up again, attaches or detaches the two subviews and asks for
 * layout. Taps go out through the action list of Control.
 */
#include "platform/ui/uikit/Button.h"

namespace platform::ui::uikit {

Button::Button(Rect frame) : Control(frame) {
  titleLabel_ = make<Label>();
  titleLabel_->setTextAlignment(TextAlignment::Center);
  titleLabel_->setFont(Font::system(15));
  imageView_ = make<ImageView>();
  imageView_->setContentMode(ViewContentMode::Center);
}

// The order of the tests is the priority: a button that is both disabled and selected counts as
// Disabled.
ControlState Button::currentState() const {
  if (!isEnabled()) return ControlState::Disabled;
  if (isHighlighted()) return ControlState::Highlighted;
  if (isSelected()) return ControlState::Selected;
  return ControlState::Normal;
}

namespace {
// Tries the state's own entry, then Normal's, and gives nothing when both are absent. With only a
// Normal title "Buy", a lookup for Selected gives "Buy".
template <class Map>
auto lookup(const Map& map, ControlState state) -> std::optional<typename Map::mapped_type> {
  auto it = map.find(state);
  if (it == map.end()) it = map.find(ControlState::Normal);
  if (it == map.end()) return std::nullopt;
  return it->second;
}
}  // namespace

// No title erases the entry, so the state falls back to Normal's; an empty string is stored and
// leaves that state without a title.
void Button::setTitle(std::optional<std::string> title, ControlState state) {
  if (title)
    titles_[state] = *title;
  else
    titles_.erase(state);
  refresh();
}

std::optional<std::string> Button::title(ControlState state) const { return lookup(titles_, state); }

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
  if (color)
    titleColors_[state] = *color;
  else
    titleColors_.erase(state);
  refresh();
}

void Button::setImage(std::optional<Image> image, ControlState state) {
  if (image)
    images_[state] = *image;
  else
    images_.erase(state);
  refresh();
}

std::optional<Image> Button::image(ControlState state) const { return lookup(images_, state); }
std::optional<std::string> Button::currentTitle() const { return lookup(titles_, currentState()); }
std::optional<Image> Button::currentImage() const { return lookup(images_, currentState()); }

void Button::setSelected(bool selected) {
  Control::setSelected(selected);
  refresh();
}

void Button::setEnabled(bool enabled) {
  Control::setEnabled(enabled);
  refresh();
}

void Button::tap() {
  // The enabled flag is not tested here because sendActions does it.
  if (isHidden() || !isUserInteractionEnabled()) return;
  sendActions(ControlEvent::TouchUpInside);
}

void Button::refresh() {
  titleLabel_->setText(currentTitle().value_or(""));
  titleLabel_->setTextColor(lookup(titleColors_, currentState()).value_or(effectiveTintColor()));
  imageView_->setImage(currentImage());
  bool hasImage = imageView_->image().has_value();
  // The superview tests keep repeated refreshes from adding or removing a subview that is already
  // in place.
  if (hasImage && imageView_->superview() != this) addSubview(imageView_);
  if (!hasImage && imageView_->superview() == this) imageView_->removeFromSuperview();
  bool hasTitle = !titleLabel_->text().empty();
  if (hasTitle && titleLabel_->superview() != this) addSubview(titleLabel_);
  if (!hasTitle && titleLabel_->superview() == this) titleLabel_->removeFromSuperview();
  setNeedsLayout();
}

void Button::layoutSubviews() {
  Rect b = bounds();
  imageView_->setFrame(b);
  titleLabel_->setFrame(b);
}

// Widths add up and the larger height wins: a 40 by 18 title with a 20 by 24 image gives 60 by 24.
// With neither, the size is zero rather than absent.
std::optional<Size> Button::intrinsicContentSize() const {
  Size s{};
  if (auto t = titleLabel_->intrinsicContentSize(); t && !titleLabel_->text().empty()) s = *t;
  if (auto image = currentImage()) {
    s.width += image->size.width;
    s.height = std::max(s.height, image->size.height);
  }
  return s;
}

std::string Button::describe() const {
  std::string out = "title=\"" + currentTitle().value_or("") + "\"";
  if (isSelected()) out += " selected";
  if (!isEnabled()) out += " disabled";
  return out;
}

}  // namespace platform::ui::uikit
