#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/media/CameraBackend.h"

namespace platform::media {

// Reads a PNG or JPEG file as a camera frame; nothing for a file that is no such picture.
std::optional<CameraFrame> cameraFrameFromFile(const std::filesystem::path& path);

// The camera of a machine without one: a single back camera without a torch that films one picture, the
// file at $YUMBORA_CAMERA_IMAGE until `show` gives another. A running camera receives the picture at once
// and again every few tenths of a second, as a real one keeps sending frames. Permission is granted unless
// set otherwise.
class PictureCameraBackend : public CameraBackend {
public:
  PictureCameraBackend();

  CameraAuthorizationStatus authorizationStatus() const override { return status_; }
  void requestAccess(std::function<void(bool granted)> answer) override;
  std::vector<CameraDevice> devices() const override;
  std::variant<std::unique_ptr<CameraStream>, std::string> open(const CameraDevice& device,
                                                                CameraFrameSink sink) override;
  bool setTorch(const CameraDevice& device, bool on) override;

  // What the camera films from now on; an empty frame films nothing.
  void show(CameraFrame picture);
  // False (and the picture unchanged) when the file is no picture.
  bool show(const std::filesystem::path& path);
  void setAuthorizationStatus(CameraAuthorizationStatus status) { status_ = status; }
  // What a person asked for permission answers.
  void setAnswerWhenAsked(bool granted) { grantsWhenAsked_ = granted; }

  static constexpr auto kFrameInterval = std::chrono::milliseconds(250);

private:
  struct Stream;
  void deliverSoon(const std::shared_ptr<Stream>& stream);
  std::weak_ptr<PictureCameraBackend> weakSelf();

  CameraAuthorizationStatus status_ = CameraAuthorizationStatus::authorized;
  bool grantsWhenAsked_ = true;
  CameraFrame picture_;
  std::vector<std::weak_ptr<Stream>> streams_;
};

}  // namespace platform::media
