/*
 * Answers an image picker with one configured picture. A camera request goes to the camera layer;
 * other sources use the path given at construction, or else the environment variable, and the file
 * is read in the background. Success and failure meet in one callback, which picks or cancels.
 */
#include "platform/media/FileImagePickerBackend.h"

#include <cstdlib>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/media/ImageCropping.h"
#include "platform/media/PickerCamera.h"
#include "platform/media/PictureReading.h"

namespace platform::media {

FileImagePickerBackend::FileImagePickerBackend(std::optional<std::filesystem::path> path) : path_(std::move(path)) {}

bool FileImagePickerBackend::isSourceTypeAvailable(ImagePickerSourceType source) const {
  return source != ImagePickerSourceType::camera || PickerCamera::isAvailable();
}

void FileImagePickerBackend::pickerDidAppear(ImagePickerController& picker) {
  if (picker.sourceType() == ImagePickerSourceType::camera) {
    PickerCamera::takePhoto(picker);
    return;
  }
  std::optional<std::filesystem::path> path = path_;
  if (!path)
    if (const char* configured = std::getenv("YUMBORA_PICKER_IMAGE"); configured && *configured) path = configured;
  std::weak_ptr<ui::uikit::ViewController> weak = picker.weak_from_this();
  auto report = [weak](std::optional<ui::uikit::Image> picture) {
    // Time has passed since the appearance, so the picker may be gone or already finished.
    auto shown = std::dynamic_pointer_cast<ImagePickerController>(weak.lock());
    if (!shown || shown->isFinished()) return;
    if (!picture) return shown->cancelPicking();
    shown->pick(*picture, centredSquare(picture->size));
  };
  if (!path) {
    // Posted, not called directly, so that a cancel for want of a path also comes after the
    // appearance.
    foundation::RunLoop::main().post([report] { report(std::nullopt); });
    return;
  }
  // Read and decoded off the main queue, and never past the picture cap, whatever the file does meanwhile.
  readPickedPictureInBackground(*path, yumbora::config::kStillPictureCaps.maximumFileBytes, report);
}

}  // namespace platform::media
