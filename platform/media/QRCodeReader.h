#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/media/CaptureSession.h"

namespace platform::media {

// The QR codes in a picture, read by zbar, in the order it finds them.
std::vector<std::string> readQRCodes(const CameraFrame& frame);

// A code a metadata output saw.
struct MachineReadableCode {
  std::string type = "org.iso.QRCode";
  std::string stringValue;
};

// Reads the QR codes of every frame of its session and tells its delegate of each frame's batch on the main run
// loop: the same code again in every frame that shows it, and an empty batch for a frame that shows none.
class MetadataOutput final : public CaptureOutput {
public:
  using Delegate = std::function<void(const std::vector<MachineReadableCode>&)>;
  void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
  void captureSessionDidOutput(const CameraFrame& frame) override;

private:
  Delegate delegate_;
};

}  // namespace platform::media
