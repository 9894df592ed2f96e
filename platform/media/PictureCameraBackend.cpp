/*
 * Plays a still picture as if a camera were filming it. open checks the device and the permission,
 * then posts a first delivery; deliverSoon hands the picture to the stream's sink and schedules
 * itself again, which keeps the frames coming. The backend holds its streams weakly and the
 * caller's handle owns them, so dropping the handle ends the frames. The posted work also holds
 * the backend weakly, so the backend must itself be owned by a shared_ptr or no frame is
 * delivered.
 */
#include "platform/media/PictureCameraBackend.h"

#include <cstdlib>

#include "platform/foundation/RunLoop.h"
#include "platform/media/PictureReading.h"

namespace platform::media {

namespace {

const CameraDevice& pictureCamera() {
  static const CameraDevice device{
      .uniqueID = "picture", .localizedName = "Picture Camera", .position = CameraPosition::back, .hasTorch = false};
  return device;
}

}  // namespace

std::optional<CameraFrame> cameraFrameFromFile(const std::filesystem::path& path) {
  auto picture = readPictureFile(path);
  if (!picture) return std::nullopt;
  return CameraFrame(picture->firstFrame);
}

struct PictureCameraBackend::Stream final : CameraStream {
  CameraFrameSink sink;
  foundation::DelayedTask next;
  // The waiting beat goes with the stream, so a closed camera leaves no task behind.
  ~Stream() override { next.cancel(); }
};

PictureCameraBackend::PictureCameraBackend() {
  if (const char* configured = std::getenv("YUMBORA_CAMERA_IMAGE"); configured && *configured)
    if (auto frame = cameraFrameFromFile(configured)) picture_ = std::move(*frame);
}

void PictureCameraBackend::requestAccess(std::function<void(bool granted)> answer) {
  // The question is settled once: a later request finds the status decided and repeats that
  // answer.
  if (status_ == CameraAuthorizationStatus::notDetermined)
    status_ = grantsWhenAsked_ ? CameraAuthorizationStatus::authorized : CameraAuthorizationStatus::denied;
  const bool granted = status_ == CameraAuthorizationStatus::authorized;
  // The answer comes through the run loop, not from inside this call, so the caller can finish its
  // own work first.
  foundation::RunLoop::main().post([answer = std::move(answer), granted] { answer(granted); });
}

std::vector<CameraDevice> PictureCameraBackend::devices() const { return {pictureCamera()}; }

std::variant<std::unique_ptr<CameraStream>, std::string> PictureCameraBackend::open(const CameraDevice& device,
                                                                                    CameraFrameSink sink) {
  if (device != pictureCamera()) return std::string("The camera is not available.");
  if (status_ != CameraAuthorizationStatus::authorized) return std::string("Access to the camera was denied.");
  auto stream = std::make_shared<Stream>();
  stream->sink = std::move(sink);
  streams_.push_back(stream);
  // The first frame comes as work the app has still to do; the later ones are the camera's beat.
  std::weak_ptr<Stream> weak = stream;
  auto self = weakSelf();
  foundation::RunLoop::main().post([self, weak] {
    auto backend = self.lock();
    if (auto live = weak.lock(); live && backend) backend->deliverSoon(live);
  });
  // The caller owns the stream; the backend only watches it.
  struct Handle final : CameraStream {
    // The caller must get a unique_ptr, while the backend needs weak pointers to the stream; this
    // wrapper holds the shared owner and joins the two.
    std::shared_ptr<Stream> stream;
  };
  auto handle = std::make_unique<Handle>();
  handle->stream = std::move(stream);
  return std::unique_ptr<CameraStream>(std::move(handle));
}

void PictureCameraBackend::deliverSoon(const std::shared_ptr<Stream>& stream) {
  // The sink may drop its handle here. The caller's shared_ptr keeps the stream alive until this
  // method returns, and the destructor then cancels the beat set below.
  if (!picture_.isEmpty()) stream->sink(picture_);
  std::weak_ptr<Stream> weak = stream;
  stream->next = foundation::RunLoop::main().postBeat(kFrameInterval, [self = weakSelf(), weak] {
    auto backend = self.lock();
    if (auto live = weak.lock(); live && backend) backend->deliverSoon(live);
  });
}

std::weak_ptr<PictureCameraBackend> PictureCameraBackend::weakSelf() {
  return std::static_pointer_cast<PictureCameraBackend>(weak_from_this().lock());
}

bool PictureCameraBackend::setTorch(const CameraDevice&, bool) { return false; }

void PictureCameraBackend::show(CameraFrame picture) {
  picture_ = std::move(picture);
  std::erase_if(streams_, [](const auto& weak) { return weak.expired(); });
  for (const auto& weak : streams_) {
    auto live = weak.lock();
    if (!live) continue;
    // The waiting beat gives way to a delivery without delay, so a new picture need not wait out
    // the rest of the 250 ms. The sink still runs from the run loop, not inside show.
    live->next.cancel();
    std::weak_ptr<Stream> again = live;
    live->next = foundation::RunLoop::main().postDelayed(std::chrono::milliseconds(0), [self = weakSelf(), again] {
      auto backend = self.lock();
      if (auto stream = again.lock(); stream && backend) backend->deliverSoon(stream);
    });
  }
}

bool PictureCameraBackend::show(const std::filesystem::path& path) {
  auto frame = cameraFrameFromFile(path);
  if (!frame) return false;
  show(std::move(*frame));
  return true;
}

}  // namespace platform::media
