/*
 * Builds the pieces that several profile screens share, and carries a picked photo from image to
 * request. The view helpers keep no state of their own: they read and write through the bindings,
 * callbacks or view model handed in. For a photo, savePickedPhoto encodes it, stores the bytes in
 * the view model and then runs the caller's send.
 */
#include "account/ProfileScreenParts.h"

#include "account/AccountForms.h"
#include "platform/media/ImageEncoding.h"
#include "platform/ui/UI.h"
#include "ui/Buttons.h"
#include "ui/CustomAlertView.h"
#include "ui/DisableAnimationsTransaction.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora::profile_parts {

using namespace platform::ui;

AnyView text(std::string text, const Color& color, const Font& font, TextAlignment alignment) {
  return AnyView(TextX{.text = std::move(text), .textColor = color, .alignment = alignment, .font = font});
}

AnyView sheetHeader(std::string title, const Font& font, std::function<void()> close,
                    const std::string& closeIdentifier) {
  return HStack(
      {.alignment = Center},
      {Spacer(), profile_parts::text(std::move(title), theme::textColor(), font).padding(Leading, 25), Spacer(),
       AnyView(RoundedButton{.imageName = {"ic_close"},
                             .backgroundColor = theme::backgroundColor(),
                             .size = 42,
                             .buttonPressed = std::move(close)})
           .accessibilityIdentifier(closeIdentifier)});
}

AnyView noPhotoPicture() { return AnyView(Image("profile_placeholder").resizable()); }

AnyView confirmationCover(const AnyView& view, std::string title, Binding<bool> isPresented, Binding<std::string> image,
                          std::string actionText, std::function<void()> action, std::string message) {
  // The message is captured by value because the alert calls this builder after the function has
  // returned.
  std::function<AnyView()> body = [message] {
    return AnyView(Text(message).font(theme::medium(16)).foregroundColor(theme::darkTextColor()));
  };
  return view
      .fullScreenCover(
          isPresented,
          [=] {
            return AnyView(CustomAlertView<NoAlertValue, AnyView>(title, isPresented, image, actionText, action, body));
          },
          CoverOptions{.clearBackground = true})
      .transaction(disableAnimationsTransaction(isPresented));
}

AnyView profileAlert(const AnyView& view, const std::shared_ptr<EditProfileViewModel>& vm) {
  // Links the alert to showError in both directions, so dismissing the alert clears the flag. Both
  // closures share ownership of the view model.
  Binding<bool> shown([vm] { return vm->showError.get(); }, [vm](bool on) { vm->showError = on; });
  return view.alert("Yumobra", shown, {AlertButton{.title = "Ok", .role = ButtonRole::Destructive}},
                    vm->errorMessage.get());
}

std::optional<std::vector<std::uint8_t>> encodePhoto(const uikit::Image& image, PhotoEncoding encoding) {
  // The quality of 0.1 trades detail for a small upload; PNG keeps every pixel as it is.
  return encoding == PhotoEncoding::png ? platform::media::pngData(image) : platform::media::jpegData(image, 0.1);
}

void savePickedPhoto(const std::shared_ptr<EditProfileViewModel>& vm, const uikit::Image& image, PhotoEncoding encoding,
                     const std::function<void()>& send) {
  auto bytes = encodePhoto(image, encoding);
  // An absent result and an empty one are treated alike. Returning here leaves the earlier
  // imgProfileData untouched.
  if (!bytes || bytes->empty()) {
    vm->errorMessage = std::string(kPhotoNotEncoded);
    vm->showError = true;
    return;
  }
  // The bytes must be in place before send runs, since send takes no arguments.
  vm->imgProfileData = std::move(bytes);
  send();
}

}  // namespace yumbora::profile_parts
