#include "platform/media/PickerCamera.h"

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/ImageCropping.h"

namespace platform::media {

namespace {

using foundation::RunLoop;
using WeakCameraPicker = std::weak_ptr<ui::uikit::ViewController>;

std::shared_ptr<ImagePickerController> shownPickerOrNull(const WeakCameraPicker& weak) {
  auto picker = std::dynamic_pointer_cast<ImagePickerController>(weak.lock());
  return picker && !picker->isFinished() ? picker : nullptr;
}

// The running camera and its deadline, alive until the picture is taken or the deadline passes.
struct PickerPhotoShot {
  std::shared_ptr<CaptureSession> session = std::make_shared<CaptureSession>();
  foundation::DelayedTask deadline;
};

void shootPickerPhoto(const WeakCameraPicker& weak) {
  auto picker = shownPickerOrNull(weak);
  if (!picker) return;
  auto device = CaptureDevice::defaultDevice();
  auto shot = std::make_shared<PickerPhotoShot>();
  if (!device || !shot->session->setDevice(*device) || shot->session->startRunning()) {
    picker->cancelPicking();
    return;
  }
  std::weak_ptr<PickerPhotoShot> weakShot = shot;
  shot->session->capturePhoto([weak, weakShot](const CameraFrame& frame) {
    auto taken = weakShot.lock();
    if (!taken) return;
    taken->deadline.cancel();
    // The camera stops once this frame's delivery is over.
    RunLoop::main().post([taken] { taken->session->stopRunning(); });
    auto shown = shownPickerOrNull(weak);
    if (!shown) return;
    const ui::uikit::Image& picture = frame.image();
    shown->pick(picture, centredSquare(picture.size));
  });
  // The deadline's task owns the shot until it runs or the picture cancels it.
  shot->deadline = RunLoop::main().postDelayed(PickerCamera::kFirstFrameDeadline, [shot, weak] {
    shot->session->stopRunning();
    if (auto shown = shownPickerOrNull(weak)) shown->cancelPicking();
  });
}

}  // namespace

bool PickerCamera::isAvailable() { return CaptureDevice::defaultDevice().has_value(); }

void PickerCamera::takePhoto(ImagePickerController& picker) {
  // After the appearance, never while the view tree is being brought up to date.
  RunLoop::main().post([weak = WeakCameraPicker(picker.weak_from_this())] {
    switch (CaptureDevice::authorizationStatus()) {
      case CameraAuthorizationStatus::authorized:
        shootPickerPhoto(weak);
        return;
      case CameraAuthorizationStatus::notDetermined:
        CaptureDevice::requestAccess([weak](bool granted) {
          if (granted)
            shootPickerPhoto(weak);
          else if (auto picker = shownPickerOrNull(weak))
            picker->cancelPicking();
        });
        return;
      case CameraAuthorizationStatus::denied:
      case CameraAuthorizationStatus::restricted:
        if (auto picker = shownPickerOrNull(weak)) picker->cancelPicking();
        return;
    }
  });
}

}  // namespace platform::media
