/*
 * Chooses the one camera backend for the process and answers camera queries from it. The choice is
 * made on first use and kept until install changes it, so a camera plugged in later does not alter
 * it.
 */
#include "platform/media/CameraBackend.h"

#include "platform/media/PictureCameraBackend.h"
#include "platform/media/V4L2CameraBackend.h"

namespace platform::media {

namespace {

std::shared_ptr<CameraBackend>& installedCamera() {
  static std::shared_ptr<CameraBackend> backend;
  return backend;
}

}  // namespace

void CameraBackend::install(std::shared_ptr<CameraBackend> backend) { installedCamera() = std::move(backend); }

std::shared_ptr<CameraBackend> CameraBackend::currentShared() {
  auto& backend = installedCamera();
  if (!backend) {
    if (!V4L2CameraBackend::captureNodes().empty())
      backend = std::make_shared<V4L2CameraBackend>();
    else
      backend = std::make_shared<PictureCameraBackend>();
  }
  return backend;
}

// The reference lasts as long as the backend stays installed; code that must outlive a replacement
// holds currentShared() instead.
CameraBackend& CameraBackend::current() { return *currentShared(); }

std::vector<CameraDevice> CaptureDevice::devices(CameraPosition position) {
  std::vector<CameraDevice> found;
  for (auto& device : CameraBackend::current().devices())
    if (device.position == position) found.push_back(std::move(device));
  return found;
}

std::optional<CameraDevice> CaptureDevice::defaultDevice() {
  auto devices = CameraBackend::current().devices();
  for (const auto& device : devices)
    if (device.position == CameraPosition::back) return device;
  // No back camera was found: the first one of another position is taken, if there is one.
  if (devices.empty()) return std::nullopt;
  return devices.front();
}

}  // namespace platform::media
