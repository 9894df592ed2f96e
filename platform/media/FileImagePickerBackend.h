#pragma once

#include <filesystem>
#include <optional>

#include "platform/media/ImagePickerController.h"

namespace platform::media {

// The picker on this machine. The photo library and the saved photos album hold one picture, the file at `path`
// ($YUMBORA_PICKER_IMAGE when no path is given). Shortly after the picker shows, the person picks that picture
// (with editing, its largest centred square), or cancels when there is no readable picture. The camera is the
// camera layer's (PickerCamera), available where that layer has a camera.
class FileImagePickerBackend final : public ImagePickerBackend {
public:
  explicit FileImagePickerBackend(std::optional<std::filesystem::path> path = std::nullopt);
  bool isSourceTypeAvailable(ImagePickerSourceType source) const override;
  void pickerDidAppear(ImagePickerController& picker) override;

private:
  std::optional<std::filesystem::path> path_;
};

}  // namespace platform::media
