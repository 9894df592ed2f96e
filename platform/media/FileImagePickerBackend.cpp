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
  foundation::RunLoop::main().post([weak, path] {
    auto shown = std::dynamic_pointer_cast<ImagePickerController>(weak.lock());
    if (!shown) return;
    auto picture = path ? readPickedPicture(*path) : std::nullopt;
    if (!picture) {
      shown->cancelPicking();
      return;
    }
    shown->pick(*picture, centredSquare(picture->size));
  });
}

}  // namespace platform::media
