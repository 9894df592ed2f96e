#pragma once

// The attachment picker of the chat screens: an action sheet of sources ("Remove photo" and "Upload File" only
// where its flags offer them), the image picker (camera or photo library, with its edit step) and the document
// picker for PDF files. The outcome goes to the delegate: a picked picture, a picked file's bytes, or neither
// ("Remove photo", or a pick that gave no edited picture). The owner keeps the object; the presenting screen and
// the delegate are not kept alive by it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/WeakReference.h"
#include "platform/media/DocumentPickerController.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/uikit/Image.h"
#include "platform/ui/uikit/ViewController.h"

namespace yumbora {

class ImagePickerDelegate {
public:
  virtual ~ImagePickerDelegate() = default;
  virtual void didSelect(std::optional<platform::ui::uikit::Image> image,
                         std::optional<std::vector<std::uint8_t>> fileData) = 0;

  platform::foundation::WeakRef<ImagePickerDelegate> pickerDelegateReference() const { return anchor_.ref(); }

private:
  platform::foundation::WeakAnchor<ImagePickerDelegate> anchor_{this};
};

class ImagePicker1 final : public platform::media::ImagePickerControllerDelegate,
                           public platform::media::DocumentPickerDelegate {
public:
  // A picked file larger than this is not read (it is logged, and the delegate is not told).
  static constexpr std::uintmax_t kMaxFileBytes = 10 * 1024 * 1024;

  ImagePicker1(std::weak_ptr<platform::ui::uikit::ViewController> presentationController,
               platform::foundation::WeakRef<ImagePickerDelegate> delegate, bool canUploadFile, bool canRemovePhoto);
  ImagePicker1(const ImagePicker1&) = delete;
  ImagePicker1& operator=(const ImagePicker1&) = delete;

  const std::shared_ptr<platform::media::ImagePickerController>& pickerController() const { return pickerController_; }
  bool canUploadFile() const { return canUploadFile_; }
  bool canRemovePhoto() const { return canRemovePhoto_; }

  // The action sheet, on the presenting screen: "Remove photo", "Take photo" (with a camera), "Upload File",
  // "Photo library" (where there is one) and "Cancel", each where it applies. Nothing while the screen is gone.
  void present();
  void presentImagePicker(platform::media::ImagePickerSourceType sourceType);
  void presentDocumentPicker();
  void removePhoto();

  void imagePickerControllerDidFinishPickingMediaWithInfo(platform::media::ImagePickerController& picker,
                                                          const platform::media::ImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::media::ImagePickerController& picker) override;
  void documentPickerDidPickDocumentsAt(platform::media::DocumentPickerController& picker,
                                        const std::vector<std::filesystem::path>& urls) override;
  void documentPickerWasCancelled(platform::media::DocumentPickerController& picker) override;

private:
  std::shared_ptr<platform::media::ImagePickerController> pickerController_;
  std::weak_ptr<platform::ui::uikit::ViewController> presentationController_;
  platform::foundation::WeakRef<ImagePickerDelegate> delegate_;
  bool canUploadFile_;
  bool canRemovePhoto_;
  std::shared_ptr<platform::media::DocumentPickerController> documentPicker_;
  platform::foundation::WeakAnchor<ImagePicker1> anchor_{this};
};

}  // namespace yumbora
