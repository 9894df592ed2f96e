/*
 * Turns what the back camera sees into a published code. `setupCamera` joins the camera and the
 * reader to one session and starts it; the reader then hands its codes to `read`, which publishes
 * the first one through `scannerCode` unless it is set aside. Permission texts and the torch are
 * handled apart from that path.
 */
#include "reservations/QRScannerDelegate.h"

#include "platform/foundation/Log.h"

namespace yumbora {

using namespace platform::media;

std::string_view permissionRawValue(Permission permission) {
  switch (permission) {
    case Permission::idle:
      return "Not Determined";
    case Permission::approved:
      return "Access Granted";
    case Permission::denied:
      return "Access Denied";
    case Permission::unkwon:
      return "Unkwon Error";
  }
  return "";
}

// The match is exact, letter case included. A new `Permission` value has to be added to this list
// too, or its text gives nothing.
std::optional<Permission> permissionFromRawValue(std::string_view text) {
  for (auto permission : {Permission::idle, Permission::approved, Permission::denied, Permission::unkwon})
    if (permissionRawValue(permission) == text) return permission;
  return std::nullopt;
}

QRScannerDelegate::QRScannerDelegate() : preview(std::make_shared<CameraPreviewModel>(sesstion)) {
  // The reader outlives no camera: it holds the model weakly through the session's lifetime.
  qrOutPut->setDelegate([this](const std::vector<MachineReadableCode>& codes) { read(codes); });
}

void QRScannerDelegate::read(const std::vector<MachineReadableCode>& codes) {
  const std::string seen = codes.empty() ? std::string() : codes.front().stringValue;
  // With "A" set aside, frames A, A publish nothing; an empty frame drops the mark, and the next A
  // is published.
  if (setAside_ && seen == *setAside_) return;
  setAside_.reset();
  if (seen.empty()) return;
  scannerCode = seen;
}

QRScannerDelegate::~QRScannerDelegate() {
  // The reader's callback holds a raw `this`, so it is removed before the members go.
  qrOutPut->setDelegate({});
  sesstion->stopRunning();
}

std::optional<std::string> QRScannerDelegate::setupCamera() {
  auto devices = CaptureDevice::devices(CameraPosition::back);
  if (devices.empty()) return std::string("Unknown Error");
  if (!sesstion->canSetDevice(devices.front())) return std::string("Unknown Error");
  sesstion->setDevice(devices.front());
  if (!sesstion->hasOutput(qrOutPut) && !sesstion->addOutput(qrOutPut)) return std::string("Unknown Error");
  return sesstion->startRunning();
}

bool QRScannerDelegate::setTorch(bool on) {
  auto device = CaptureDevice::defaultDevice();
  if (!device) {
    platform::foundation::logLine("No video device found");
    return false;
  }
  if (!device->hasTorch) {
    platform::foundation::logLine("Torch is not available on this device");
    return false;
  }
  if (!CameraBackend::current().setTorch(*device, on)) {
    platform::foundation::logLine("Error toggling flashlight: The torch could not be changed.");
    return false;
  }
  return true;
}

}  // namespace yumbora
