#pragma once

#include <optional>

#include "account/EditProfileViewModel.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/UI.h"
#include "platform/ui/uikit/Image.h"

namespace yumbora {

// The account details sheet: the photo (changed or removed here), the name and mobile number edited in place
// and saved when their field lets go of the keyboard, the e-mail address with its verification, and the
// password change.
struct AccountDetilsView : platform::ui::View<AccountDetilsView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<EditProfileViewModel> editProfileVM{
      [] { return std::make_shared<EditProfileViewModel>(); }};
  platform::ui::State<platform::media::ImagePickerSourceType> sourceType{
      platform::media::ImagePickerSourceType::photoLibrary};
  platform::ui::State<bool> isImagePickerPresented{false};
  platform::ui::State<bool> isActionSheetPresented{false};
  platform::ui::State<bool> showVerifyEmailSheet{false};
  platform::ui::State<bool> showVerifyPhoneSheet{false};
  platform::ui::State<bool> showChangePasswordSheet{false};
  platform::ui::State<std::optional<platform::ui::uikit::Image>> image{};
  // A photo was picked in the picker now on screen (a cancel uploads nothing).
  platform::ui::State<bool> pickedNow{false};
  platform::ui::State<bool> isMobileEditClicked{false};
  platform::ui::FocusState<bool> isMobileFocusable{false};
  platform::ui::State<bool> isNameEditClicked{false};
  platform::ui::FocusState<bool> isNAmeFocusable{false};

  platform::ui::AnyView body() const;

  void refreshOnAppear() const;
  void choosePhotoSource(platform::media::ImagePickerSourceType source) const;
  void removePhoto() const;
  void uploadPickedPhoto() const;
  void commitName(bool focused) const;
  void commitMobileNumber(bool focused) const;
  void reloadAfterVerification() const;

private:
  platform::ui::AnyView photoBlock() const;
  platform::ui::AnyView nameRow() const;
  platform::ui::AnyView emailRow() const;
  platform::ui::AnyView mobileRow() const;
  platform::ui::AnyView passwordRow() const;
};

}  // namespace yumbora
