#include "platform/media/FolderImagePickerBackend.h"

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/media/ImageCropping.h"
#include "platform/media/PickerCamera.h"
#include "platform/media/PictureFolderBrowser.h"
#include "platform/media/PictureReading.h"
#include "platform/ui/uikit/HostingController.h"

namespace platform::media {

namespace fs = std::filesystem;

FolderImagePickerBackend::FolderImagePickerBackend(fs::path root, PictureFolderLimits limits)
    : root_(std::move(root)), limits_(limits) {}

bool FolderImagePickerBackend::isSourceTypeAvailable(ImagePickerSourceType source) const {
  return source != ImagePickerSourceType::camera || PickerCamera::isAvailable();
}

void FolderImagePickerBackend::pickerDidAppear(ImagePickerController& picker) {
  if (picker.sourceType() == ImagePickerSourceType::camera) {
    PickerCamera::takePhoto(picker);
    return;
  }
  std::weak_ptr<ui::uikit::ViewController> weakPicker = picker.weak_from_this();
  auto browser = std::make_shared<ui::uikit::HostingController>(ui::AnyView());
  std::weak_ptr<ui::uikit::HostingController> weakBrowser = browser;
  // The browser leaves first; the picker then reports, and its delegate closes it.
  auto leave = [weakPicker, weakBrowser](std::function<void(ImagePickerController&)> report) {
    auto shownBrowser = weakBrowser.lock();
    if (!shownBrowser) return;
    shownBrowser->dismiss(false, [weakPicker, report] {
      if (auto shown = std::dynamic_pointer_cast<ImagePickerController>(weakPicker.lock())) report(*shown);
    });
  };
  const PictureFolderLimits limits = limits_;
  const fs::path root = root_;
  auto pick = [leave, limits, root](const fs::path& path) {
    std::error_code error;
    const auto bytes = fs::file_size(path, error);
    // The cost of a picture is checked before it is read: its bytes here, its pixels from its header.
    if (error || bytes > limits.maximumPictureBytes || !insidePictureFolder(root, path)) return false;
    auto picture = readPickedPicture(path);
    if (!picture) return false;
    leave([picture = *picture](ImagePickerController& shown) { shown.pick(picture, centredSquare(picture.size)); });
    return true;
  };
  auto cancel = [leave] { leave([](ImagePickerController& shown) { shown.cancelPicking(); }); };
  browser->setRootView(ui::AnyView(PictureFolderBrowser(root_, pick, cancel, limits_)));
  browser->setModalPresentationStyle(ui::uikit::ModalPresentationStyle::FullScreen);
  // Shown after the picker's appearance, never while the view tree is being brought up to date.
  foundation::RunLoop::main().post([weakPicker, browser] {
    if (auto shown = std::dynamic_pointer_cast<ImagePickerController>(weakPicker.lock()); shown && !shown->isFinished())
      shown->present(browser, true);
  });
}

}  // namespace platform::media
