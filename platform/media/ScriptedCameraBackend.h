#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/CameraBackend.h"

namespace platform::media {

// A camera a test drives: it says what permission stands, what a person asked answers, which cameras exist and
// whether they open, and it films the frames the test shows it.
class ScriptedCameraBackend final : public CameraBackend {
public:
  ScriptedCameraBackend();

  CameraAuthorizationStatus authorizationStatus() const override { return status_; }
  void requestAccess(std::function<void(bool granted)> answer) override;
  std::vector<CameraDevice> devices() const override { return devices_; }
  std::variant<std::unique_ptr<CameraStream>, std::string> open(const CameraDevice& device,
                                                                CameraFrameSink sink) override;
  bool setTorch(const CameraDevice& device, bool on) override;

  void setAuthorizationStatus(CameraAuthorizationStatus status) { status_ = status; }
  // What a person asked answers at once; nothing leaves the question open until `answerAccess`.
  void setAnswerWhenAsked(std::optional<bool> granted) { answerWhenAsked_ = granted; }
  bool answerAccess(bool granted);
  int accessRequests() const { return accessRequests_; }
  // One back camera with a torch until a test says otherwise.
  void setDevices(std::vector<CameraDevice> devices) { devices_ = std::move(devices); }
  void setOpenFailure(std::optional<std::string> message) { openFailure_ = std::move(message); }
  void setTorchRefused(bool refused) { torchRefused_ = refused; }
  bool isTorchOn() const { return torchOn_; }

  // Every running camera receives `frame` on the main run loop.
  void show(const CameraFrame& frame);
  std::size_t runningStreams() const;
  int opens() const { return opens_; }

private:
  struct Stream;
  CameraAuthorizationStatus status_ = CameraAuthorizationStatus::authorized;
  std::optional<bool> answerWhenAsked_ = true;
  std::vector<std::function<void(bool)>> waitingAnswers_;
  int accessRequests_ = 0;
  std::vector<CameraDevice> devices_;
  std::optional<std::string> openFailure_;
  bool torchRefused_ = false;
  bool torchOn_ = false;
  int opens_ = 0;
  std::vector<std::weak_ptr<Stream>> streams_;
};

}  // namespace platform::media
