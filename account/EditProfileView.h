#pragma once

#include <optional>

#include "account/EditProfileViewModel.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/UI.h"
#include "platform/ui/uikit/Image.h"

namespace yumbora {

// The edit profile page: the photo (saved as soon as one is picked), the name with "Save Details", and the
// password change.
struct EditProfileView : platform::ui::View<EditProfileView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<EditProfileViewModel> editProfileVM{
      [] { return std::make_shared<EditProfileViewModel>(); }};
  platform::ui::State<platform::media::ImagePickerSourceType> sourceType{
      platform::media::ImagePickerSourceType::photoLibrary};
  platform::ui::State<std::optional<platform::ui::uikit::Image>> image{};
  platform::ui::State<bool> pickedNow{false};
  platform::ui::State<bool> isImagePickerPresented{false};
  platform::ui::State<bool> isActionSheetPresented{false};
  platform::ui::State<bool> showChangePasswordSheet{false};

  platform::ui::AnyView body() const;
  void choosePhotoSource(platform::media::ImagePickerSourceType source) const;
  // After the picker closed: a photo picked in it is saved as PNG; a cancel sends nothing.
  void uploadPickedPhoto() const;
  // Checks the form first, so an empty name is never sent.
  void saveDetails() const;
};

}  // namespace yumbora
