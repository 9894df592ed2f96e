#pragma once

#include <memory>

#include "platform/media/CaptureSession.h"
#include "platform/ui/UI.h"

namespace platform::media {

// The newest frame of a session, announced as each one arrives.
class CameraPreviewModel final : public ui::ObservableObject {
public:
  explicit CameraPreviewModel(std::shared_ptr<CaptureSession> session);
  ~CameraPreviewModel() override;

  ui::Published<CameraFrame> frame{this};

private:
  std::shared_ptr<CaptureSession> session_;
  int token_ = 0;
};

// The live picture of a session: the newest frame filling `size` (cropped to keep its aspect) over the
// background colour, which shows alone until the first frame.
struct CameraPreview : ui::View<CameraPreview> {
  CameraPreview(std::shared_ptr<CameraPreviewModel> model, ui::Size size, ui::Color background)
      : preview(std::move(model)), size(size), background(background) {}

  ui::ObservedObject<CameraPreviewModel> preview;
  ui::Size size;
  ui::Color background;

  ui::AnyView body() const;
};

}  // namespace platform::media
