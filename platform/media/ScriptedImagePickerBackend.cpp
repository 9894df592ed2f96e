/*
 * Stands in for the person using an image picker. Pickers register as they appear, and pick,
 * finish and cancel act on the newest one still alive and unfinished, returning false when there
 * is none.
 */
#include "platform/media/ScriptedImagePickerBackend.h"

namespace platform::media {

bool ScriptedImagePickerBackend::isSourceTypeAvailable(ImagePickerSourceType source) const {
  auto found = unavailable_.find(source);
  // A source with no entry counts as available.
  return found == unavailable_.end() || !found->second;
}

void ScriptedImagePickerBackend::pickerDidAppear(ImagePickerController& picker) {
  std::erase_if(shown_, [](const auto& weak) { return weak.expired(); });
  // Held weakly, so the list does not keep a dismissed picker alive.
  shown_.push_back(picker.weak_from_this());
}

std::shared_ptr<ImagePickerController> ScriptedImagePickerBackend::shownPicker() const {
  // Walks from newest to oldest; once the top picker is finished, an earlier unfinished one
  // becomes the target.
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
    if (auto picker = std::dynamic_pointer_cast<ImagePickerController>(it->lock()); picker && !picker->isFinished())
      return picker;
  return nullptr;
}

bool ScriptedImagePickerBackend::pick(const ui::uikit::Image& original, std::optional<ui::Rect> crop) {
  auto picker = shownPicker();
  if (!picker) return false;
  picker->pick(original, crop);
  return true;
}

bool ScriptedImagePickerBackend::finish(const ImagePickerMediaInfo& info) {
  auto picker = shownPicker();
  if (!picker) return false;
  picker->finishPicking(info);
  return true;
}

bool ScriptedImagePickerBackend::cancel() {
  auto picker = shownPicker();
  if (!picker) return false;
  picker->cancelPicking();
  return true;
}

}  // namespace platform::media
