/*
 * Bridges the imperative image picker into a declarative view: the coordinator, as delegate,
 * writes the result to the binding and then dismisses the picker.
 */
#include "ui/ImagePicker.h"

namespace yumbora {

namespace media = platform::media;
namespace uikit = platform::ui::uikit;

std::shared_ptr<media::ImagePickerController> ImagePicker::makeUIViewController(Context& context) const {
  auto picker = std::make_shared<media::ImagePickerController>();
  picker->setSourceType(sourceType);
  // The coordinator is stored type-erased, so the cast must name exactly the type makeCoordinator
  // returns; any other type gives null and the picker gets no delegate.
  if (auto* coordinator = std::any_cast<std::shared_ptr<Coordinator>>(&context.coordinator))
    picker->setDelegate(coordinator->get());
  picker->setAllowsEditing(true);
  // Shown as a declarative sheet's content, closing the picker closes that sheet.
  picker->setEnclosingDismiss(context.environment.dismiss);
  return picker;
}

void ImagePicker::Coordinator::imagePickerControllerDidFinishPickingMediaWithInfo(
    media::ImagePickerController& picker, const media::ImagePickerMediaInfo& info) {
  // Both lookups must succeed before the binding is touched.
  if (auto found = info.find(media::ImagePickerInfoKey::editedImage); found != info.end())
    if (auto* edited = std::any_cast<uikit::Image>(&found->second)) image.set(*edited);
  picker.dismissSelf(true);
}

void ImagePicker::Coordinator::imagePickerControllerDidCancel(media::ImagePickerController& picker) {
  picker.dismissSelf(true);
}

}  // namespace yumbora
