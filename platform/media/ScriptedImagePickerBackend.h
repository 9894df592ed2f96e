#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/media/ImagePickerController.h"

namespace platform::media {

// A picker backend a test drives: it says which sources exist and acts as the person on the picker last shown.
class ScriptedImagePickerBackend final : public ImagePickerBackend {
public:
  bool isSourceTypeAvailable(ImagePickerSourceType source) const override;
  void pickerDidAppear(ImagePickerController& picker) override;

  // Every source is available until a test says otherwise.
  void setAvailable(ImagePickerSourceType source, bool available) { unavailable_[source] = !available; }

  // The newest picker on screen that the person has not left; null when there is none.
  std::shared_ptr<ImagePickerController> shownPicker() const;
  // The person picks `original` and confirms the edit step at `crop`; false when no picker is shown.
  bool pick(const ui::uikit::Image& original, std::optional<ui::Rect> crop = std::nullopt);
  // The picker reports exactly `info`.
  bool finish(const ImagePickerMediaInfo& info);
  bool cancel();

private:
  std::map<ImagePickerSourceType, bool> unavailable_;
  std::vector<std::weak_ptr<ui::uikit::ViewController>> shown_;
};

}  // namespace platform::media
