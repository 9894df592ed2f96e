#pragma once

#include <memory>
#include <optional>

#include "platform/media/ImagePickerController.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/uikit/Image.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/views/Image.h"

namespace yumbora {

// Shows the system image picker, with its crop-and-move step, usually as a sheet's content. The edited picture of
// a pick goes into `image`; a cancel, or a pick without an edited picture, leaves it. The picker always closes.
struct ImagePicker : platform::ui::uikit::ViewControllerRepresentable<ImagePicker> {
  platform::ui::Binding<std::optional<platform::ui::uikit::Image>> image;
  platform::media::ImagePickerSourceType sourceType = platform::media::ImagePickerSourceType::photoLibrary;

  ImagePicker(platform::ui::Binding<std::optional<platform::ui::uikit::Image>> image,
              platform::media::ImagePickerSourceType sourceType)
      : image(std::move(image)), sourceType(sourceType) {}

  class Coordinator final : public platform::media::ImagePickerControllerDelegate {
  public:
    explicit Coordinator(platform::ui::Binding<std::optional<platform::ui::uikit::Image>> image)
        : image(std::move(image)) {}
    void imagePickerControllerDidFinishPickingMediaWithInfo(platform::media::ImagePickerController& picker,
                                                            const platform::media::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(platform::media::ImagePickerController& picker) override;

    platform::ui::Binding<std::optional<platform::ui::uikit::Image>> image;
  };

  // Shared, so the picker's delegate keeps one address for the life of the view.
  std::shared_ptr<Coordinator> makeCoordinator() const { return std::make_shared<Coordinator>(image); }
  std::shared_ptr<platform::media::ImagePickerController> makeUIViewController(Context& context) const;
  void updateUIViewController(platform::media::ImagePickerController&, Context&) const {}
};

}  // namespace yumbora
