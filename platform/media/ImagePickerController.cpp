/*
 * Runs one picking session, from the controller's appearance to a single report to its delegate.
 * On appearing, the controller hands itself to the installed backend, which answers later through
 * pick, finishPicking or cancelPicking; pick only builds the info and goes on to finishPicking.
 * Both endings share finished_, so the first to arrive is reported and a later one does nothing.
 * Without a delegate the controller dismisses itself.
 */
#include "platform/media/ImagePickerController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/media/FileImagePickerBackend.h"
#include "platform/media/ImageCropping.h"

namespace platform::media {

namespace {

std::shared_ptr<ImagePickerBackend>& installed() {
  static std::shared_ptr<ImagePickerBackend> backend;
  return backend;
}

}  // namespace

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker) {
  picker.dismissSelf(true);
}

void ImagePickerBackend::install(std::shared_ptr<ImagePickerBackend> backend) { installed() = std::move(backend); }

ImagePickerBackend& ImagePickerBackend::current() {
  auto& backend = installed();
  // Made on first need and kept. After install(nullptr) the next call makes a fresh one.
  if (!backend) backend = std::make_shared<FileImagePickerBackend>();
  return *backend;
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType source) {
  return ImagePickerBackend::current().isSourceTypeAvailable(source);
}

void ImagePickerController::viewDidAppear(bool) {
  if (finished_) return;
  if (isSourceTypeAvailable(sourceType_)) {
    ImagePickerBackend::current().pickerDidAppear(*this);
    return;
  }
  // Reported after the appearance, never while the view tree is being brought up to date.
  std::weak_ptr<ViewController> weak = weak_from_this();
  foundation::RunLoop::main().post([weak] {
    // A picker released before this runs is skipped.
    if (auto self = std::dynamic_pointer_cast<ImagePickerController>(weak.lock())) self->cancelPicking();
  });
}

void ImagePickerController::pick(const ui::uikit::Image& original, std::optional<ui::Rect> crop) {
  ImagePickerMediaInfo info{{ImagePickerInfoKey::originalImage, original}};
  if (allowsEditing_) {
    const ui::Rect chosen = crop.value_or(ui::Rect{{0, 0}, original.size});
    info[ImagePickerInfoKey::cropRect] = chosen;
    // When cropping yields nothing, the info holds cropRect but no editedImage, so a delegate must
    // check for the key.
    if (auto edited = croppedImage(original, chosen)) info[ImagePickerInfoKey::editedImage] = *edited;
  }
  finishPicking(info);
}

void ImagePickerController::finishPicking(const ImagePickerMediaInfo& info) {
  if (finished_) return;
  // Set before the delegate is called, so a second report made from inside its callback stops at
  // the check above.
  finished_ = true;
  // The delegate's dismissal may release the last owner of this controller.
  auto keep = weak_from_this().lock();
  if (delegate_)
    delegate_->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
  else
    dismissSelf(true);
}

void ImagePickerController::cancelPicking() {
  if (finished_) return;
  finished_ = true;
  auto keep = weak_from_this().lock();
  if (delegate_)
    delegate_->imagePickerControllerDidCancel(*this);
  else
    dismissSelf(true);
}

}  // namespace platform::media
