#pragma once

#include <memory>

#include "platform/media/CameraPreview.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The scanner's camera picture: the live preview of the scanner's session filling `frameSize` over the
// background colour, which shows alone until the first frame.
struct CustomScanner : platform::ui::View<CustomScanner> {
  platform::ui::Size frameSize;
  std::shared_ptr<platform::media::CameraPreviewModel> preview;

  CustomScanner(platform::ui::Size frameSize, std::shared_ptr<platform::media::CameraPreviewModel> preview)
      : frameSize(frameSize), preview(std::move(preview)) {}
  platform::ui::AnyView body() const;
};

}  // namespace yumbora
