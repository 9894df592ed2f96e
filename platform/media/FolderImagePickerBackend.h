#pragma once

#include <filesystem>

#include "platform/media/ImagePickerController.h"
#include "platform/media/PictureFolder.h"

namespace platform::media {

// The picker of a desktop run: the photo library and the saved photos album are the picture files under `root`
// (the desktop's Pictures folder), which the person browses in a PictureFolderBrowser shown over the picker and
// picks from (with editing, its largest centred square), or cancels. The camera is the camera layer's.
class FolderImagePickerBackend final : public ImagePickerBackend {
public:
  explicit FolderImagePickerBackend(std::filesystem::path root, PictureFolderLimits limits = {});
  bool isSourceTypeAvailable(ImagePickerSourceType source) const override;
  void pickerDidAppear(ImagePickerController& picker) override;

private:
  std::filesystem::path root_;
  PictureFolderLimits limits_;
};

}  // namespace platform::media
