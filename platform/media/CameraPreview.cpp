/*
 * Turns a session's frames into a view: the model's observer copies each one into a published
 * value, and the view's body draws whatever that value holds.
 */
#include "platform/media/CameraPreview.h"

namespace platform::media {

using namespace platform::ui;

CameraPreviewModel::CameraPreviewModel(std::shared_ptr<CaptureSession> session) : session_(std::move(session)) {
  if (!session_) return;
  frame.set(session_->latestFrame());
  // The observer captures a raw this, so the destructor must remove it by this token before the
  // model goes away.
  token_ = session_->addFrameObserver([this](const CameraFrame& next) { frame.set(next); });
}

CameraPreviewModel::~CameraPreviewModel() {
  if (session_) session_->removeFrameObserver(token_);
}

AnyView CameraPreview::body() const {
  const auto& current = preview->frame.get();
  std::vector<AnyView> layers{AnyView(Rectangle().fill(background))};
  if (!current.isEmpty())
    layers.push_back(
        Image::bytes(current.image().source.bytes, current.image().source.decoded).resizable().scaledToFill());
  return ZStack(layers).frame(size.width, size.height).clipped().accessibilityIdentifier("camera.preview");
}

}  // namespace platform::media
