/*
 * Builds the edit profile page and turns its buttons into saves. A photo passes through the source
 * dialog, choosePhotoSource, the picker sheet and then uploadPickedPhoto, which runs when that
 * sheet closes. The name goes from its text field to the view model and out through saveDetails,
 * while the password change opens in a sheet of its own. The form's text, progress and alert live
 * in the view model; the view keeps only the presentation flags, the picked image and the
 * pickedNow mark that tells a new pick from an old one.
 */
#include "account/EditProfileView.h"

#include "account/AccountForms.h"
#include "account/ChangePasswordView.h"
#include "account/ProfileScreenParts.h"
#include "app/UserViewModel.h"
#include "network/StoredKeys.h"
#include "platform/ui/remote/RemoteImage.h"
#include "ui/Buttons.h"
#include "ui/HeaderView.h"
#include "ui/ImagePicker.h"
#include "ui/TextFieldX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using platform::media::ImagePickerController;
using platform::media::ImagePickerSourceType;

// An unavailable source ends in the alert, with the picker left closed and the earlier source
// kept.
void EditProfileView::choosePhotoSource(ImagePickerSourceType source) const {
  if (!ImagePickerController::isSourceTypeAvailable(source)) {
    editProfileVM->errorMessage =
        std::string(source == ImagePickerSourceType::camera ? "The camera is not available on this device."
                                                            : "The photo library is not available on this device.");
    editProfileVM->showError = true;
    return;
  }
  // The source and the cleared mark are in place before the flag presents the picker, because body
  // hands the source to the picker sheet.
  sourceType.set(source);
  // An image from an earlier pick stays in the state, so without this reset a later cancel could
  // send that old photo again.
  pickedNow.set(false);
  isImagePickerPresented.set(!isImagePickerPresented.get());
}

void EditProfileView::uploadPickedPhoto() const {
  // The mark is read and cleared together, so one pick leads to one upload at most. The image
  // alone can't decide this, since it outlives the upload.
  const bool picked = pickedNow.get();
  pickedNow.set(false);
  const auto& photo = image.get();
  if (!picked || !photo) return;
  auto vm = editProfileVM.object();
  // updateProfile(true) takes its bytes from imgProfileData and asks for the photo's removal when
  // there are none, so it belongs in this callback and must not run before the encoded picture is
  // in the model.
  profile_parts::savePickedPhoto(vm, *photo, profile_parts::PhotoEncoding::png, [vm] { vm->updateProfile(true); });
}

// The phone number and email address that loadUserData put in the form are sent along with the
// name, although the page doesn't show them.
void EditProfileView::saveDetails() const {
  auto vm = editProfileVM.object();
  // The page has no phone number field: only the name it shows is checked, so a diner without a stored number
  // can still save, and an emptied name does not wipe the stored one.
  if (vm->validateName()) vm->updateProfile(false);
}

// The button actions run after this method has returned, so they capture copies of the view, the
// model or single states, never references to locals.
AnyView EditProfileView::body() const {
  const auto self = *this;
  auto vm = editProfileVM.object();
  const std::string& address = vm->userPfiled.get();
  AnyView photo = address.empty()
                      ? profile_parts::noPhotoPicture()
                      : AnyView(remote::RemoteImage(address).resizable().placeholder(AnyView(ProgressView())));
  auto choice = isActionSheetPresented;
  AnyView badge =
      AnyView(Button(AnyView(Image("ic_edit").resizable().frame(12, 12))
                         .padding(12)
                         .overlay(AnyView(RoundedRectangle(25, CornerStyle::Continuous).stroke(theme::mainColor(), 1))),
                     [choice] { choice.set(true); }))
          .offset(5, 0)
          .accessibilityIdentifier("editprofile.photo.edit");
  // The badge comes last in the stack, so it's drawn over the photo, at its bottom trailing
  // corner.
  AnyView photoBlock = ZStack({.alignment = alignment::bottomTrailing},
                              {AnyView(photo).frame(80, 80).accessibilityIdentifier("editprofile.photo"), badge});
  auto passwordSheet = showChangePasswordSheet;
  AnyView column = VStack({.alignment = Center, .spacing = 32},
                          {photoBlock,
                           AnyView(TextFieldX(publishedBinding(vm, &EditProfileViewModel::txtName), "Name", "Name",
                                              true, KeyboardType::Default, INT64_MAX))
                               .padding(Edge::Horizontal, 1)
                               .accessibilityIdentifier("editprofile.name"),
                           AnyView(ButtonTextX{.text = "Save Details",
                                               .textColor = colors::white,
                                               .font = theme::semiBold(16),
                                               .action = [self] { self.saveDetails(); }})
                               .padding(Edge::Vertical)
                               .background(theme::mainColor())
                               .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
                               .accessibilityIdentifier("editprofile.save"),
                           AnyView(ButtonTextX{.text = "Change Password",
                                               .textColor = theme::mainColor(),
                                               .font = theme::medium(16),
                                               .action = [passwordSheet] { passwordSheet.set(true); }})
                               .frame(std::nullopt, 40)
                               .accessibilityIdentifier("editprofile.password")})
                       .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top});
  // A way back, which the page would otherwise lack with the navigation bar's back button hidden.
  auto dismiss = presentationMode.get();
  AnyView content = VStack({HeaderView(HeaderTypes::normal, "Edit Profile", [dismiss] { dismiss(); }),
                            ScrollView(ScrollOptions{.showsIndicators = false}, column.padding(Top, 20))})
                        .padding(Edge::Horizontal, 10);
  // Layers are drawn in order, so the progress overlay added last lies over the page while a save
  // is running.
  std::vector<AnyView> layers{content};
  if (vm->inProgress.get())
    layers.push_back(AnyView(AccountProgressOverlay()).accessibilityIdentifier("editprofile.loading"));

  auto pickedNowState = pickedNow;
  auto imageState = image;
  // Whatever the picker writes sets the image and marks it as new in one step. A write without an
  // image is marked too, but uploadPickedPhoto drops it because the photo is missing.
  Binding<std::optional<uikit::Image>> picked([imageState] { return imageState.get(); },
                                              [imageState, pickedNowState](std::optional<uikit::Image> value) {
                                                imageState.set(std::move(value));
                                                pickedNowState.set(true);
                                              });
  const auto source = sourceType.get();
  // The upload hangs on the picker sheet's dismissal, so it starts after the picker has gone,
  // whether a photo was picked or not. The password sheet can't be swiped away and has to be
  // closed by an action.
  AnyView screen =
      ZStack(std::move(layers))
          .confirmationDialog(
              "Select Image", isActionSheetPresented.binding(),
              {{.title = "Camera", .action = [self] { self.choosePhotoSource(ImagePickerSourceType::camera); }},
               {.title = "Photo Library",
                .action = [self] { self.choosePhotoSource(ImagePickerSourceType::photoLibrary); }},
               {.title = "Cancel", .role = ButtonRole::Cancel}})
          .sheet(
              isImagePickerPresented.binding(), [picked, source] { return AnyView(ImagePicker(picked, source)); },
              SheetOptions{.onDismiss = [self] { self.uploadPickedPhoto(); }})
          .sheet(
              showChangePasswordSheet.binding(), [] { return AnyView(ChangePasswordView()); },
              SheetOptions{.detents = {Detent::height(450)}, .interactiveDismissDisabled = true, .cornerRadius = 24});
  return profile_parts::profileAlert(screen, vm)
      .navigationBarBackButtonHidden(true)
      .onAppear([vm] {
        // The stored user fills the form at once, without waiting for the network. This also
        // replaces a typed but unsaved name whenever the page appears again.
        vm->loadUserData();
        // The refresh is asked for only when the login flag is stored and a shared user model
        // exists.
        if (storedAccountFlag(StoredKey::isLogin))
          if (auto holder = UserViewModel::shared()) holder->refreshProfileInBackground();
      })
      .accessibilityIdentifier("EditProfileView");
}

}  // namespace yumbora
