#pragma once

#include <chrono>

#include "platform/media/ImagePickerController.h"

namespace platform::media {

// The picker's camera source on this machine: the camera layer's default camera (a V4L2 device, the picture
// camera, or what a test installed). Once the camera may be used (the person is asked when not yet asked) it
// comes up and the person takes the first picture it films; with editing, its largest centred square.
struct PickerCamera {
  static bool isAvailable();
  // Reports a pick, or a cancel when the camera is refused, will not open, or films nothing within the deadline.
  static void takePhoto(ImagePickerController& picker);

  static constexpr auto kFirstFrameDeadline = std::chrono::seconds(10);
};

}  // namespace platform::media
