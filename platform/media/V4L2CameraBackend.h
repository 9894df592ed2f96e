#pragma once

#include <string>
#include <vector>

#include "platform/media/CameraBackend.h"

namespace platform::media {

// The cameras of this machine through Video4Linux: every /dev/video node that captures video. Frames are read
// on a thread of their own (Motion-JPEG where the camera offers it, else YUYV, converted by zbar) and handed
// to the main run loop. Permission is the device node's: a node the app may not open counts as a refusal.
// The torch is the flash LED control, where a camera has one.
class V4L2CameraBackend final : public CameraBackend {
public:
  // The capture nodes present now (paths such as "/dev/video0").
  static std::vector<std::string> captureNodes();

  CameraAuthorizationStatus authorizationStatus() const override;
  void requestAccess(std::function<void(bool granted)> answer) override;
  std::vector<CameraDevice> devices() const override;
  std::variant<std::unique_ptr<CameraStream>, std::string> open(const CameraDevice& device,
                                                                CameraFrameSink sink) override;
  bool setTorch(const CameraDevice& device, bool on) override;
};

}  // namespace platform::media
