/*
 * Draws and drives the screen where a diner edits the stored account. The name and mobile rows
 * write into one EditProfileViewModel through bindings, and the commit methods send a change once
 * the field has lost focus. A photo takes a longer path: the dialog chooses a source, the picker
 * fills image and pickedNow, and the upload starts when the picker sheet closes. Verification and
 * the password change run in sheets of their own, and the view model's inProgress puts up the
 * overlay.
 */
#include "account/AccountDetilsView.h"

#include "account/AccountForms.h"
#include "account/ChangePasswordView.h"
#include "account/ProfileScreenParts.h"
#include "account/VerifyEmailAddressAndMobileView.h"
#include "app/UserViewModel.h"
#include "config/BuildConfig.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/Url.h"
#include "platform/ui/remote/RemoteImage.h"
#include "ui/ImagePicker.h"
#include "ui/TextFieldXWithButton.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using platform::media::ImagePickerController;
using platform::media::ImagePickerSourceType;
using profile_parts::text;

namespace {

// Frames a field and its Edit button in one rounded box. The outline lies over the box in both
// states and is merely clear when unfocused; it takes no hits, so taps still reach the field and
// the button beneath.
AnyView editBox(AnyView field, std::function<void()> edit, bool focused, const std::string& identifier) {
  return AnyView(HStack({.alignment = Center},
                        {field, Spacer(),
                         AnyView(Button(text("Edit", theme::mainColor(), theme::medium(12)), std::move(edit)))
                             .accessibilityIdentifier(identifier + ".edit")}))
      .padding(Edge::Horizontal, 16)
      .background(theme::backgroundColor())
      .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
      .overlay(
          AnyView(RoundedRectangle(25, CornerStyle::Continuous).stroke(focused ? theme::mainColor() : colors::clear))
              .allowsHitTesting(false));
}

// The tick is all that verified changes. The button stays tappable either way, so the caller's tap
// must itself decide whether the status calls for action.
AnyView statusView(const std::string& status, const Color& color, bool verified, std::function<void()> tap,
                   const std::string& identifier) {
  std::vector<AnyView> parts{text(status, color, theme::medium(14))};
  if (verified)
    parts.push_back(Image("ic_rightIcon")
                        .resizable()
                        .renderingMode(RenderingMode::Template)
                        .foregroundColor(colors::green)
                        .frame(15, 12));
  return AnyView(Button(HStack({.alignment = Center, .spacing = 4}, std::move(parts)), std::move(tap)))
      .accessibilityIdentifier(identifier);
}

bool signedIn() { return storedAccountFlag(StoredKey::isLogin); }

}  // namespace

// Loads the form whether or not someone is signed in. The profile refresh needs both the signed-in
// flag and an existing shared UserViewModel, and is skipped silently when either is missing.
void AccountDetilsView::refreshOnAppear() const {
  editProfileVM->loadUserData();
  if (signedIn())
    if (auto holder = UserViewModel::shared()) holder->refreshProfileInBackground();
}

// Runs from the photo dialog. An unavailable source, such as the camera on a device without one,
// ends in an error and leaves sourceType, pickedNow and the picker as they were.
void AccountDetilsView::choosePhotoSource(ImagePickerSourceType source) const {
  if (!ImagePickerController::isSourceTypeAvailable(source)) {
    editProfileVM->errorMessage =
        std::string(source == ImagePickerSourceType::camera ? "The camera is not available on this device."
                                                            : "The photo library is not available on this device.");
    editProfileVM->showError = true;
    return;
  }
  // The source and the cleared pickedNow must be in place before the picker is presented:
  // ImagePicker is built from the source, and a mark left from an earlier pick would make a cancel
  // look like a new photo.
  sourceType.set(source);
  pickedNow.set(false);
  isImagePickerPresented.set(!isImagePickerPresented.get());
}

// Empties both the photo held by this view and the view model's data before calling
// updateProfileImage, so that call starts with no picked photo. With image empty, photoBlock stops
// offering the removal.
void AccountDetilsView::removePhoto() const {
  image.set(std::nullopt);
  auto vm = editProfileVM.object();
  vm->imgProfileData = std::nullopt;
  vm->updateProfileImage();
}

// Called when the picker sheet closes, after a pick or a cancel. Once photo A has been uploaded,
// image still holds A; reopening the picker and cancelling leaves pickedNow false, so A is not
// sent again.
void AccountDetilsView::uploadPickedPhoto() const {
  const bool picked = pickedNow.get();
  pickedNow.set(false);
  const auto& photo = image.get();
  if (!picked || !photo) return;
  auto vm = editProfileVM.object();
  profile_parts::savePickedPhoto(vm, *photo, profile_parts::PhotoEncoding::jpegLowQuality,
                                 [vm] { vm->updateProfileImage(); });
}

// Receives the focus changes of the name field and acts only on a loss. The order is lock the
// field, compare, validate, send: an unchanged name causes neither validation nor a request, and a
// failed validation stops before updateProfile.
void AccountDetilsView::commitName(bool focused) const {
  if (focused) return;
  isNameEditClicked.set(false);
  auto user = StoredValues::userData();
  // Joined with one space to match the single name field: Ann and Lee give Ann Lee, and leaving
  // exactly that in the field sends nothing. Without a stored record the result is a lone space.
  const std::string stored = (user ? user->firstName : "") + " " + (user ? user->lastName : "");
  auto vm = editProfileVM.object();
  if (stored == vm->txtName.get()) return;
  if (!vm->validateProfile()) return;
  vm->updateProfile(false);
}

// Follows the same path as commitName but validates before it compares, so a form that fails
// validation stops even when the number is unchanged. Without a stored record there is nothing to
// compare with, and a valid number is sent.
void AccountDetilsView::commitMobileNumber(bool focused) const {
  if (focused) return;
  isMobileEditClicked.set(false);
  auto vm = editProfileVM.object();
  if (!vm->validateProfile()) return;
  auto user = StoredValues::userData();
  if (user && user->phoneNumber == vm->txtmobileNo.get()) return;
  vm->updateProfile(false);
}

// Runs when either verification sheet closes, with or without a confirmed code, so that emailRow
// and mobileRow can pick up a changed status from the view model.
void AccountDetilsView::reloadAfterVerification() const {
  editProfileVM->loadUserData();
  if (signedIn())
    if (auto holder = UserViewModel::shared()) holder->refreshProfileInBackground();
}

AnyView AccountDetilsView::photoBlock() const {
  // The closures below keep a copy of the view, because the dialog actions and onDismiss run after
  // this call has returned.
  const auto self = *this;
  auto vm = editProfileVM.object();
  const std::string& address = vm->userPfiled.get();
  // An address that is empty or does not parse goes to the no-photo picture; only a parsable one
  // reaches RemoteImage, which has a spinner as its placeholder.
  AnyView picture = !address.empty() && platform::foundation::Url::parse(address)
                        ? AnyView(remote::RemoteImage(address).resizable().placeholder(AnyView(ProgressView())))
                        : profile_parts::noPhotoPicture();
  auto user = StoredValues::userData();
  auto sheet = isActionSheetPresented;
  AnyView circle = ZStack({.alignment = alignment::bottomTrailing},
                          {AnyView(picture)
                               .frame(100, 100)
                               .background(AnyView(colors::secondary.opacity(0.5)))
                               .clipShape(Circle())
                               .accessibilityIdentifier("details.photo"),
                           AnyView(Button(Image("ic_editprofile").resizable().frame(25, 25).padding(3), [sheet] {
                             sheet.set(true);
                           })).accessibilityIdentifier("details.photo.edit")});
  std::vector<AlertButton> choices{
      {.title = "Camera", .action = [self] { self.choosePhotoSource(ImagePickerSourceType::camera); }},
      {.title = "Photo Library", .action = [self] { self.choosePhotoSource(ImagePickerSourceType::photoLibrary); }},
      {.title = "Cancel", .role = ButtonRole::Cancel}};
  if (image.get())
    choices.push_back(
        {.title = "Remove photo", .role = ButtonRole::Destructive, .action = [self] { self.removePhoto(); }});
  auto pickedNowState = pickedNow;
  auto imageState = image;
  // The picker writes through this binding rather than into image directly, so storing a photo and
  // marking it as freshly picked happen together. The write may also carry nothing, which is why
  // uploadPickedPhoto checks image as well as the mark.
  Binding<std::optional<uikit::Image>> picked([imageState] { return imageState.get(); },
                                              [imageState, pickedNowState](std::optional<uikit::Image> value) {
                                                imageState.set(std::move(value));
                                                pickedNowState.set(true);
                                              });
  const auto source = sourceType.get();
  return VStack({.alignment = Center, .spacing = 8},
                {circle,
                 AnyView(text((user ? user->firstName : "") + " " + (user ? user->lastName : ""), theme::textColor(),
                              theme::semiBold(20)))
                     .accessibilityIdentifier("details.name"),
                 AnyView(text(user ? user->username : std::string(config::placeholderEmail()),
                              theme::subdarkTextColor(), theme::medium(14)))
                     .accessibilityIdentifier("details.email")})
      .confirmationDialog("Select Image", isActionSheetPresented.binding(), std::move(choices))
      .sheet(
          isImagePickerPresented.binding(), [picked, source] { return AnyView(ImagePicker(picked, source)); },
          SheetOptions{.onDismiss = [self] { self.uploadPickedPhoto(); }});
}

// Edit unlocks the field and then asks for focus; losing focus runs commitName, which locks it
// again. Outside that span hit testing is off, so a tap on the name alone starts no edit.
AnyView AccountDetilsView::nameRow() const {
  auto vm = editProfileVM.object();
  auto clicked = isNameEditClicked;
  auto focus = isNAmeFocusable;
  const auto self = *this;
  AnyView field = AnyView(TextField("", publishedBinding(vm, &EditProfileViewModel::txtName)))
                      .font(theme::medium(16))
                      .foregroundColor(theme::textColor())
                      .frame(std::nullopt, 50)
                      .focused(isNAmeFocusable.binding())
                      .allowsHitTesting(isNameEditClicked.get())
                      .onChange(isNAmeFocusable.get(),
                                std::function<void(const bool&)>([self](const bool& on) { self.commitName(on); }));
  return VStack({.alignment = Leading, .spacing = 8},
                {text("Name", theme::textColor(), theme::medium(15)), editBox(
                                                                          field,
                                                                          [clicked, focus] {
                                                                            clicked.set(true);
                                                                            focus.set(true);
                                                                          },
                                                                          isNAmeFocusable.get(), "details.nameField")})
      .accessibilityIdentifier("details.nameRow");
}

// The address is display only here: the field is disabled and its trailing action is empty. The
// status button is a sibling laid over the top right corner, so disabling the field does not
// disable it.
AnyView AccountDetilsView::emailRow() const {
  auto vm = editProfileVM.object();
  auto sheet = showVerifyEmailSheet;
  const std::string status = vm->verifyEmail.get();
  return ZStack(
      {.alignment = alignment::topTrailing},
      {AnyView(TextFieldXWithButton("Email Address", publishedBinding(vm, &EditProfileViewModel::txtEmailAddress),
                                    "Email Address", "", colors::clear, KeyboardType::Default, true, [] {}))
           .disabled(true),
       statusView(
           status, vm->verifyEmailColor.get(), vm->isVerifyEmail.get(),
           [sheet, status] {
             // Matched against the view model's own wording, so this literal and the text put into
             // verifyEmail must change together. With a different status the tap does nothing.
             if (status == "Unverified") sheet.set(true);
           },
           "details.emailStatus")});
}

// Works like the name row but with its own pair of edit and focus states, so unlocking one field
// leaves the other locked.
AnyView AccountDetilsView::mobileRow() const {
  auto vm = editProfileVM.object();
  auto clicked = isMobileEditClicked;
  auto focus = isMobileFocusable;
  auto sheet = showVerifyPhoneSheet;
  const auto self = *this;
  const std::string status = vm->verifyMobile.get();
  AnyView field =
      AnyView(TextField("", publishedBinding(vm, &EditProfileViewModel::txtmobileNo)))
          .font(theme::medium(16))
          .foregroundColor(theme::textColor())
          .keyboardType(KeyboardType::NumberPad)
          .frame(std::nullopt, 50)
          .focused(isMobileFocusable.binding())
          .allowsHitTesting(isMobileEditClicked.get())
          .onChange(isMobileFocusable.get(),
                    std::function<void(const bool&)>([self](const bool& on) { self.commitMobileNumber(on); }));
  return VStack({.alignment = Leading, .spacing = 8},
                {HStack({.alignment = Center}, {text("Mobile Number", theme::textColor(), theme::medium(15)), Spacer(),
                                                statusView(
                                                    status, vm->verifyMobileColor.get(), vm->isVerifyMobile.get(),
                                                    [sheet, status] {
                                                      if (status == "Unverified") sheet.set(true);
                                                    },
                                                    "details.mobileStatus")}),
                 editBox(
                     field,
                     [clicked, focus] {
                       clicked.set(true);
                       focus.set(true);
                     },
                     isMobileFocusable.get(), "details.mobileField")});
}

AnyView AccountDetilsView::passwordRow() const {
  auto vm = editProfileVM.object();
  auto sheet = showChangePasswordSheet;
  // The password is never shown or taken here: the row only opens the password change.
  return AnyView(TextFieldXWithButton(
                     "Password", Binding<std::string>([] { return std::string("••••••••"); }, [](std::string) {}),
                     "Password", "Edit", theme::mainColor(), KeyboardType::Default, true, [sheet] { sheet.set(true); }))
      .accessibilityIdentifier("details.password");
}

AnyView AccountDetilsView::body() const {
  const auto self = *this;
  auto vm = editProfileVM.object();
  auto dismiss = presentationMode.get();
  // Shared by the back arrow and Save, both of which just leave the screen; the edits themselves
  // are sent by the commit methods.
  auto close = [dismiss] { dismiss(); };
  AnyView headerRow = HStack(
      {.alignment = Center},
      {AnyView(Button(Image("ic_leftArrow").resizable().frame(28, 28), close)).accessibilityIdentifier("details.back"),
       Spacer(), text("Account Details", theme::textColor(), theme::semiBold(20)), Spacer(),
       AnyView(Button(text("Save", theme::mainColor(), theme::medium(16)), close))
           .accessibilityIdentifier("details.save")});
  std::vector<AnyView> form{nameRow(), emailRow(), mobileRow()};
  // With the isSocialLogin flag set, the form has three rows rather than four and offers no
  // password change.
  if (!storedAccountFlag(StoredKey::isSocialLogin)) form.push_back(passwordRow());
  AnyView content =
      VStack(
          {headerRow, ScrollView(ScrollOptions{.showsIndicators = false},
                                 VStack({.alignment = Center, .spacing = 20},
                                        {photoBlock(), VStack({.alignment = Leading, .spacing = 20}, std::move(form))})
                                     .padding(Bottom, 100))})
          .padding(Edge::Horizontal, 10)
          .padding(Top, 16);
  auto verification = [self](OTPType type) {
    return [type] { return AnyView(VerifyEmailAddressAndMobileView(nullptr, type, false)); };
  };
  // Used for both verification sheets. Swiping them away is disabled, so they end through their
  // own controls, and closing either one reloads the account.
  SheetOptions verifyOptions{
      .interactiveDismissDisabled = true, .cornerRadius = 24, .onDismiss = [self] { self.reloadAfterVerification(); }};
  std::vector<AnyView> layers{content};
  if (vm->inProgress.get())
    layers.push_back(AnyView(AccountProgressOverlay()).accessibilityIdentifier("details.loading"));
  AnyView screen =
      ZStack(std::move(layers))
          .sheet(showVerifyEmailSheet.binding(), verification(OTPType::email), verifyOptions)
          .sheet(showVerifyPhoneSheet.binding(), verification(OTPType::phone), verifyOptions)
          .sheet(
              showChangePasswordSheet.binding(), [] { return AnyView(ChangePasswordView()); },
              SheetOptions{.detents = {Detent::height(470)}, .interactiveDismissDisabled = true, .cornerRadius = 24});
  return profile_parts::profileAlert(screen, vm)
      .onAppear([self] { self.refreshOnAppear(); })
      .accessibilityIdentifier("AccountDetilsView");
}

}  // namespace yumbora
