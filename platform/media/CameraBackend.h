#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/media/CameraDevice.h"

namespace platform::media {

// A camera that is running: frames reach the sink it was opened with until it is destroyed.
class CameraStream {
public:
  virtual ~CameraStream() = default;
};

// Frames, delivered on the main run loop.
using CameraFrameSink = std::function<void(const CameraFrame&)>;

// Where camera permission, cameras and their frames come from: a V4L2 device on a machine that has one,
// pictures otherwise, or a backend a test drives. Everything is called on the main thread; backends are held
// by shared pointers, and frames stop when theirs is gone.
class CameraBackend : public std::enable_shared_from_this<CameraBackend> {
public:
  virtual ~CameraBackend() = default;

  virtual CameraAuthorizationStatus authorizationStatus() const = 0;
  // Asks the person (when not yet asked) and answers on the main run loop whether the camera may be used.
  virtual void requestAccess(std::function<void(bool granted)> answer) = 0;
  virtual std::vector<CameraDevice> devices() const = 0;
  // The running camera, or the reason it cannot run.
  virtual std::variant<std::unique_ptr<CameraStream>, std::string> open(const CameraDevice& device,
                                                                        CameraFrameSink sink) = 0;
  // False when the device has no torch or refuses the change.
  virtual bool setTorch(const CameraDevice& device, bool on) = 0;

  // The backend cameras use: until one is installed, a V4L2 backend when the machine has a camera, else the
  // picture backend. Null puts that choice back.
  static void install(std::shared_ptr<CameraBackend> backend);
  static CameraBackend& current();
  static std::shared_ptr<CameraBackend> currentShared();
};

// The camera's questions as the platform asks them.
struct CaptureDevice {
  static CameraAuthorizationStatus authorizationStatus() { return CameraBackend::current().authorizationStatus(); }
  static void requestAccess(std::function<void(bool)> answer) {
    CameraBackend::current().requestAccess(std::move(answer));
  }
  // The cameras at `position`, in the backend's order.
  static std::vector<CameraDevice> devices(CameraPosition position);
  // The first camera, back ones first; nothing on a machine without one.
  static std::optional<CameraDevice> defaultDevice();
};

}  // namespace platform::media
