/*
 * Plays a camera without hardware. Permission answers and frames are posted to the main run loop,
 * not called in place, so the loop has to run before they are seen. `open` gives the caller a
 * handle that owns the stream while the backend keeps a weak reference, so dropping the handle is
 * what ends the stream.
 */
#include "platform/media/ScriptedCameraBackend.h"

#include "platform/foundation/RunLoop.h"

namespace platform::media {

struct ScriptedCameraBackend::Stream final : CameraStream {
  CameraFrameSink sink;
};

ScriptedCameraBackend::ScriptedCameraBackend()
    : devices_{{.uniqueID = "scripted-back",
                .localizedName = "Back Camera",
                .position = CameraPosition::back,
                .hasTorch = true}} {}

void ScriptedCameraBackend::requestAccess(std::function<void(bool granted)> answer) {
  ++accessRequests_;
  // A settled status is answered from what stands; only notDetermined puts the answer in the
  // waiting list.
  if (status_ != CameraAuthorizationStatus::notDetermined) {
    const bool granted = status_ == CameraAuthorizationStatus::authorized;
    foundation::RunLoop::main().post([answer = std::move(answer), granted] { answer(granted); });
    return;
  }
  // Queued before answering, because answerAccess serves only the answers already waiting.
  waitingAnswers_.push_back(std::move(answer));
  if (answerWhenAsked_) answerAccess(*answerWhenAsked_);
}

bool ScriptedCameraBackend::answerAccess(bool granted) {
  // With no question open the status stays as it was.
  if (waitingAnswers_.empty()) return false;
  status_ = granted ? CameraAuthorizationStatus::authorized : CameraAuthorizationStatus::denied;
  // The exchange empties the list first, so each waiting answer is posted once and a second
  // answerAccess returns false.
  for (auto& answer : std::exchange(waitingAnswers_, {}))
    foundation::RunLoop::main().post([answer = std::move(answer), granted] { answer(granted); });
  return true;
}

std::variant<std::unique_ptr<CameraStream>, std::string> ScriptedCameraBackend::open(const CameraDevice& device,
                                                                                     CameraFrameSink sink) {
  // A scripted failure comes before the device check, and neither kind of refusal counts in
  // opens_.
  if (openFailure_) return *openFailure_;
  bool known = false;
  for (const auto& offered : devices_) known = known || offered == device;
  if (!known) return std::string("The camera is not available.");
  ++opens_;
  auto stream = std::make_shared<Stream>();
  stream->sink = std::move(sink);
  streams_.push_back(stream);
  // The interface wants a unique_ptr, but a weak reference needs shared ownership; this handle
  // holds the shared stream inside the unique one.
  struct Handle final : CameraStream {
    std::shared_ptr<Stream> stream;
  };
  auto handle = std::make_unique<Handle>();
  handle->stream = std::move(stream);
  return std::unique_ptr<CameraStream>(std::move(handle));
}

bool ScriptedCameraBackend::setTorch(const CameraDevice& device, bool on) {
  if (!device.hasTorch || torchRefused_) return false;
  torchOn_ = on;
  return true;
}

void ScriptedCameraBackend::show(const CameraFrame& frame) {
  std::erase_if(streams_, [](const auto& weak) { return weak.expired(); });
  for (const auto& weak : streams_)
    foundation::RunLoop::main().post([weak, frame] {
      // Locked at delivery, so a stream closed after `show` but before the loop runs gets no
      // frame.
      if (auto stream = weak.lock()) stream->sink(frame);
    });
}

std::size_t ScriptedCameraBackend::runningStreams() const {
  std::size_t count = 0;
  for (const auto& weak : streams_) count += weak.expired() ? 0 : 1;
  return count;
}

}  // namespace platform::media
