#pragma once

#include <optional>
#include <string>

#include "platform/ui/remote/RemoteImageLoader.h"
#include "platform/ui/uikit/Image.h"
#include "platform/ui/uikit/ImageView.h"

namespace platform::ui::remote {

// Shows `placeholder` in the image view and then the picture at `url` once it has loaded; an animated GIF
// plays its frames with their own delays while the view is in a window.
// A URL that is missing, not http(s) or fails to load leaves the placeholder. A later call for the same
// view wins over an answer still on its way.
void setRemoteImage(uikit::ImageView& view, std::optional<std::string> url, std::optional<uikit::Image> placeholder,
                    RemoteImageOptions options = {}, RemoteImageLoader* loader = nullptr);

}  // namespace platform::ui::remote
