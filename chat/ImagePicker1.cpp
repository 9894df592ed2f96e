/*
 * Carries one attachment choice from the action sheet to the delegate. present() builds the sheet,
 * its actions open a picker or report a removal, and the picker callbacks on this object dismiss
 * the picker and turn the outcome into a didSelect call. The presenter and the delegate are held
 * weakly and looked up again at each step, so a step ends quietly when the one it needs is gone. A
 * cancelled pick or an unreadable file ends without a call to the delegate.
 */
#include "chat/ImagePicker1.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/foundation/Log.h"
#include "platform/ui/uikit/AlertController.h"

namespace yumbora {

using platform::media::DocumentPickerController;
using platform::media::ImagePickerController;
using platform::media::ImagePickerSourceType;
namespace uikit = platform::ui::uikit;

namespace {

// The whole file, once it is known to be no larger than the cap.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path, std::string& failure) {
  // With an error code passed in, a missing or inaccessible file comes back as a failure text
  // instead of an exception.
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) {
    failure = error.message();
    return std::nullopt;
  }
  // The size is tested before the buffer is allocated, so an oversized file costs no memory. A
  // file of exactly 10485760 bytes passes; one byte more is refused.
  if (size > ImagePicker1::kMaxFileBytes) {
    failure = "the file is larger than " + std::to_string(ImagePicker1::kMaxFileBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    failure = "the file cannot be opened";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // An empty file skips the read and counts as success with no bytes. If the file has shrunk since
  // it was measured, the read comes up short and fails.
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    failure = "the file cannot be read";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

ImagePicker1::ImagePicker1(std::weak_ptr<uikit::ViewController> presentationController,
                           platform::foundation::WeakRef<ImagePickerDelegate> delegate, bool canUploadFile,
                           bool canRemovePhoto)
    : pickerController_(std::make_shared<ImagePickerController>()),
      presentationController_(std::move(presentationController)),
      delegate_(std::move(delegate)),
      canUploadFile_(canUploadFile),
      canRemovePhoto_(canRemovePhoto) {
  pickerController_->setDelegate(this);
  // Editing has to be on, because the finish callback looks only for the edited image.
  pickerController_->setAllowsEditing(true);
}

void ImagePicker1::present() {
  auto presenter = presentationController_.lock();
  if (!presenter) return;
  auto sheet =
      std::make_shared<uikit::AlertController>(std::nullopt, std::nullopt, uikit::AlertControllerStyle::ActionSheet);
  // The sheet can outlive this object, so its actions hold a weak reference and test it before
  // use.
  auto self = anchor_.ref();
  if (canRemovePhoto_)
    sheet->addAction({"Remove photo", uikit::AlertActionStyle::Default, [self](const uikit::AlertAction&) {
                        if (self) self->removePhoto();
                      }});
  if (ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::camera))
    sheet->addAction({"Take photo", uikit::AlertActionStyle::Default, [self](const uikit::AlertAction&) {
                        if (self) self->presentImagePicker(ImagePickerSourceType::camera);
                      }});
  if (canUploadFile_)
    sheet->addAction({"Upload File", uikit::AlertActionStyle::Default, [self](const uikit::AlertAction&) {
                        if (self) self->presentDocumentPicker();
                      }});
  if (ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::photoLibrary))
    sheet->addAction({"Photo library", uikit::AlertActionStyle::Default, [self](const uikit::AlertAction&) {
                        if (self) self->presentImagePicker(ImagePickerSourceType::photoLibrary);
                      }});
  sheet->addAction({"Cancel", uikit::AlertActionStyle::Cancel, {}});
  presenter->present(sheet, true);
}

void ImagePicker1::presentImagePicker(ImagePickerSourceType sourceType) {
  auto presenter = presentationController_.lock();
  if (!presenter) return;
  // The one picker is used again for every pick; a finished one is made ready by a fresh controller of the same
  // settings, as the platform's picker resets itself between presentations.
  if (pickerController_->isFinished()) {
    pickerController_ = std::make_shared<ImagePickerController>();
    // The replacement controller knows nothing of the constructor's settings; without the delegate
    // its pick would not come back here.
    pickerController_->setDelegate(this);
    pickerController_->setAllowsEditing(true);
  }
  // Set before each presentation, since one controller serves both the camera and the library.
  pickerController_->setSourceType(sourceType);
  presenter->present(pickerController_, true);
}

void ImagePicker1::presentDocumentPicker() {
  auto presenter = presentationController_.lock();
  if (!presenter) return;
  // Unlike the image picker, this one is built anew for each call, and the member keeps the latest
  // one alive.
  documentPicker_ =
      std::make_shared<DocumentPickerController>(std::vector<std::string>{platform::media::kDocumentTypePDF});
  documentPicker_->setDelegate(this);
  presenter->present(documentPicker_, true);
}

void ImagePicker1::removePhoto() {
  if (auto delegate = delegate_.get()) delegate->didSelect(std::nullopt, std::nullopt);
}

void ImagePicker1::imagePickerControllerDidFinishPickingMediaWithInfo(
    ImagePickerController& picker, const platform::media::ImagePickerMediaInfo& info) {
  std::optional<uikit::Image> edited;
  // The pointer form of any_cast gives null on a wrong type instead of throwing, so a missing key
  // and a value of another type both leave the result empty.
  if (auto found = info.find(platform::media::ImagePickerInfoKey::editedImage); found != info.end())
    if (const auto* image = std::any_cast<uikit::Image>(&found->second)) edited = *image;
  picker.dismissSelf(true);
  if (auto delegate = delegate_.get()) delegate->didSelect(std::move(edited), std::nullopt);
}

void ImagePicker1::imagePickerControllerDidCancel(ImagePickerController& picker) { picker.dismissSelf(true); }

void ImagePicker1::documentPickerDidPickDocumentsAt(DocumentPickerController& picker,
                                                    const std::vector<std::filesystem::path>& urls) {
  if (urls.empty()) return;
  // Only the first document counts; further ones are ignored.
  const auto& file = urls.front();
  platform::foundation::logLine("import result : " + file.string());
  // Dismissed before the file is read, so the picker also goes away when the read fails.
  picker.dismissSelf(true);
  std::string failure;
  auto bytes = readWholeFile(file, failure);
  if (!bytes) {
    platform::foundation::logLine(failure);
    return;
  }
  if (auto delegate = delegate_.get()) delegate->didSelect(std::nullopt, std::move(bytes));
}

void ImagePicker1::documentPickerWasCancelled(DocumentPickerController& picker) {
  platform::foundation::logLine("view was cancelled");
  picker.dismissSelf(true);
}

}  // namespace yumbora
