#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>

#include "platform/ui/Geometry.h"
#include "platform/ui/uikit/Image.h"
#include "platform/ui/uikit/SystemModalController.h"

namespace platform::media {

class ImagePickerController;

enum class ImagePickerSourceType { camera, photoLibrary, savedPhotosAlbum };

// The keys of what a pick reports.
enum class ImagePickerInfoKey { originalImage, editedImage, cropRect };
// Values: uikit::Image under the image keys, ui::Rect under cropRect.
using ImagePickerMediaInfo = std::map<ImagePickerInfoKey, std::any>;

// Told how the person left the picker. Our picker calls none of the navigation-controller delegate's methods, so
// that role has nothing here. A delegate that does not handle a cancel lets the picker close itself.
class ImagePickerControllerDelegate {
public:
  virtual ~ImagePickerControllerDelegate() = default;
  virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController&, const ImagePickerMediaInfo&) {
  }
  virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

// Where the person's choices come from: the file backend on this machine, or a scripted one in tests.
class ImagePickerBackend {
public:
  virtual ~ImagePickerBackend() = default;
  virtual bool isSourceTypeAvailable(ImagePickerSourceType source) const = 0;
  // The picker is on screen with an available source; the backend reports the choice later through
  // ImagePickerController::pick, finishPicking or cancelPicking.
  virtual void pickerDidAppear(ImagePickerController& picker) = 0;

  // The backend pickers use; the file backend until another is installed. Null puts the file backend back.
  static void install(std::shared_ptr<ImagePickerBackend> backend);
  static ImagePickerBackend& current();
};

// The system image picker: a camera or the photo library with an optional crop-and-move step.
class ImagePickerController : public ui::uikit::SystemModalController {
public:
  std::string className() const override { return "UIImagePickerController"; }

  static bool isSourceTypeAvailable(ImagePickerSourceType source);

  ImagePickerSourceType sourceType() const { return sourceType_; }
  void setSourceType(ImagePickerSourceType source) { sourceType_ = source; }
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
  // Not owned, as the platform's delegates are weak.
  ImagePickerControllerDelegate* delegate() const { return delegate_; }
  void setDelegate(ImagePickerControllerDelegate* delegate) { delegate_ = delegate; }

  // An unavailable source (no camera on this machine) reports a cancel once the picker is on screen.
  void viewDidAppear(bool animated) override;

  // What the backend reports. The person chose `original`; with editing allowed they confirmed `crop` (the whole
  // picture when none) and the info also holds the edited picture and its rectangle.
  void pick(const ui::uikit::Image& original, std::optional<ui::Rect> crop = std::nullopt);
  void finishPicking(const ImagePickerMediaInfo& info);
  void cancelPicking();
  // Whether the person already left this picker (a pick or a cancel was reported).
  bool isFinished() const { return finished_; }

private:
  ImagePickerSourceType sourceType_ = ImagePickerSourceType::photoLibrary;
  bool allowsEditing_ = false;
  ImagePickerControllerDelegate* delegate_ = nullptr;
  bool finished_ = false;
};

}  // namespace platform::media
