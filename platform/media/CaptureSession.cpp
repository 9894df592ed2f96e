/*
 * Passes frames from one open camera stream to whoever asked for them. The stream is held only
 * between a successful start and the next stop, and holding it is what counts as running. An
 * accepted frame goes first to waiting photo takers, then to observers, then to outputs.
 */
#include "platform/media/CaptureSession.h"

#include <algorithm>

namespace platform::media {

CaptureSession::~CaptureSession() { stopRunning(); }

bool CaptureSession::setDevice(const CameraDevice& device) {
  if (!canSetDevice(device)) return false;
  device_ = device;
  return true;
}

bool CaptureSession::canAddOutput(const std::shared_ptr<CaptureOutput>& output) const {
  return output && std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end();
}

bool CaptureSession::addOutput(std::shared_ptr<CaptureOutput> output) {
  if (!canAddOutput(output)) return false;
  outputs_.push_back(std::move(output));
  return true;
}

std::optional<std::string> CaptureSession::startRunning() {
  if (stream_) return std::nullopt;
  if (!device_) return std::string("The session has no camera.");
  // The session owns the stream, so a strong reference kept in the callback could form a cycle
  // that keeps the camera open.
  std::weak_ptr<CaptureSession> weak = weak_from_this();
  auto opened = CameraBackend::current().open(*device_, [weak](const CameraFrame& frame) {
    if (auto session = weak.lock()) session->receive(frame);
  });
  if (auto* failure = std::get_if<std::string>(&opened)) return *failure;
  stream_ = std::move(std::get<std::unique_ptr<CameraStream>>(opened));
  return std::nullopt;
}

void CaptureSession::stopRunning() { stream_.reset(); }

int CaptureSession::addFrameObserver(FrameObserver observer) {
  observers_.emplace_back(nextToken_, std::move(observer));
  return nextToken_++;
}

void CaptureSession::removeFrameObserver(int token) {
  std::erase_if(observers_, [token](const auto& entry) { return entry.first == token; });
}

void CaptureSession::capturePhoto(std::function<void(const CameraFrame&)> taken) {
  photoTakers_.push_back(std::move(taken));
}

void CaptureSession::receive(const CameraFrame& frame) {
  // A frame already on its way when the session stopped is dropped.
  if (!stream_) return;
  latest_ = frame;
  auto self = shared_from_this();
  // Emptying the list before the calls makes a request fire once; a taker that asks again waits
  // for the next frame.
  for (auto& taken : std::exchange(photoTakers_, {})) taken(frame);
  // Looping over a copy lets an observer add or remove observers without invalidating the
  // iteration.
  auto observers = observers_;
  for (const auto& [token, observer] : observers) observer(frame);
  auto outputs = outputs_;
  for (const auto& output : outputs)
    if (isRunning()) output->captureSessionDidOutput(frame);
}

}  // namespace platform::media
