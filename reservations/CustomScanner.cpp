/*
 * Body only hands the shared preview model to the platform's camera view.
 */
#include "reservations/CustomScanner.h"

#include "ui/Theme.h"

namespace yumbora {

platform::ui::AnyView CustomScanner::body() const {
  return platform::ui::AnyView(platform::media::CameraPreview(preview, frameSize, theme::backgroundColor()));
}

}  // namespace yumbora
