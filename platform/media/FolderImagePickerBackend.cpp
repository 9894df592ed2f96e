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
  // One picture is read at a time; the browser says so when it can't be opened.
  auto reading = std::make_shared<bool>(false);
  auto pick = [leave, limits, root, reading](const fs::path& path, std::function<void(bool)> opened) {
    if (*reading) return;
    if (!insidePictureFolder(root, path)) return opened(false);
    *reading = true;
    // Read and decoded off the main queue: its bytes never past the cap however the file grows while it is read,
    // its pixels from its header.
    readPickedPictureInBackground(
        path, limits.maximumPictureBytes, [leave, reading, opened](std::optional<ui::uikit::Image> picture) {
          *reading = false;
          if (!picture) return opened(false);
          leave(
              [picture = *picture](ImagePickerController& shown) { shown.pick(picture, centredSquare(picture.size)); });
        });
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
