#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/CameraBackend.h"

namespace platform::media {

// What a session hands its frames to (a code reader, a still-picture taker).
class CaptureOutput {
public:
  virtual ~CaptureOutput() = default;
  virtual void captureSessionDidOutput(const CameraFrame& frame) = 0;
};

// One camera and what its frames go to. Configure it (a device and outputs), then start and stop it; frames
// arrive on the main run loop while it runs. Held by a shared pointer.
class CaptureSession : public std::enable_shared_from_this<CaptureSession> {
public:
  ~CaptureSession();

  // A session takes one camera: another is refused, the same one again is accepted (a second set-up).
  bool canSetDevice(const CameraDevice& device) const { return !device_ || *device_ == device; }
  bool setDevice(const CameraDevice& device);
  const std::optional<CameraDevice>& device() const { return device_; }

  bool canAddOutput(const std::shared_ptr<CaptureOutput>& output) const;
  bool addOutput(std::shared_ptr<CaptureOutput> output);
  bool hasOutput(const std::shared_ptr<CaptureOutput>& output) const { return !canAddOutput(output); }

  // Opens the camera; nothing when it runs (or already ran), else why it cannot.
  std::optional<std::string> startRunning();
  void stopRunning();
  bool isRunning() const { return stream_ != nullptr; }

  // The newest frame (empty before the first); observers see each frame as it arrives.
  const CameraFrame& latestFrame() const { return latest_; }
  using FrameObserver = std::function<void(const CameraFrame&)>;
  int addFrameObserver(FrameObserver observer);
  void removeFrameObserver(int token);

  // A still picture: the next frame, once.
  void capturePhoto(std::function<void(const CameraFrame&)> taken);

private:
  void receive(const CameraFrame& frame);

  std::optional<CameraDevice> device_;
  std::vector<std::shared_ptr<CaptureOutput>> outputs_;
  std::unique_ptr<CameraStream> stream_;
  CameraFrame latest_;
  std::vector<std::pair<int, FrameObserver>> observers_;
  int nextToken_ = 1;
  std::vector<std::function<void(const CameraFrame&)>> photoTakers_;
};

}  // namespace platform::media
