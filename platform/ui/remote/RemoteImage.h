#pragma once

#include <optional>
#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/remote/RemoteImageLoader.h"

namespace platform::ui::remote {

// A picture loaded from a URL through the remote image loader, shown in place of `placeholder` once it has
// arrived; while loading and after a failure the placeholder stays (nothing without one). Animated GIFs
// play while `isAnimating` is on. Not resizable: the picture's own size (pixels over `scale`); resizable: the
// offer, as an image is.
class RemoteImage : public ViewModifiers<RemoteImage> {
public:
  explicit RemoteImage(std::optional<std::string> url, double scale = 1) : url_(std::move(url)), scale_(scale) {}

  RemoteImage placeholder(AnyView view) const;
  RemoteImage resizable() const;
  RemoteImage isAnimating(bool on) const;
  RemoteImage options(RemoteImageOptions options) const;
  // The loader to use in place of the shared one (tests).
  RemoteImage loader(RemoteImageLoader* loader) const;
  AnyView scaledToFit() const { return aspectRatio(std::nullopt, ContentModeOption::Fit); }
  AnyView scaledToFill() const { return aspectRatio(std::nullopt, ContentModeOption::Fill); }

  AnyView makeView() const;

  const std::optional<std::string>& url() const { return url_; }
  double scale() const { return scale_ > 0 ? scale_ : 1; }
  const std::optional<AnyView>& placeholderView() const { return placeholder_; }
  bool isResizable() const { return resizable_; }
  bool animates() const { return animating_; }
  const RemoteImageOptions& loadOptions() const { return options_; }
  RemoteImageLoader* customLoader() const { return loader_; }

private:
  std::optional<std::string> url_;
  double scale_;
  std::optional<AnyView> placeholder_;
  bool resizable_ = false;
  bool animating_ = true;
  RemoteImageOptions options_{};
  RemoteImageLoader* loader_ = nullptr;
};

// The pixels per point resizable remote pictures are decoded for: each keeps no more pixels than its frame
// takes at this scale. 3, the most any drawing uses, until the program sets the scale it draws at.
double pictureScale();
void setPictureScale(double scale);
// Asks a remote image node that has asked for its picture for one that fills its frame at the picture scale
// now, if the one it shows does not (after the scale was raised); any other node is left as it is.
void sharpenForPictureScale(Node& node);

// What a remote image node shows now (tests and dumps): nothing while loading or after a failure.
std::shared_ptr<const DecodedImage> shownRemoteImage(const Node& node);
std::size_t shownRemoteFrame(const Node& node);

}  // namespace platform::ui::remote
