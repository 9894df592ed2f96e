#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "account/EditProfileViewModel.h"
#include "platform/ui/Color.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/uikit/Image.h"

// What the account tab, the profile screens and the settings sheets draw alike.
namespace yumbora::profile_parts {

platform::ui::AnyView text(std::string text, const platform::ui::Color& color, const platform::ui::Font& font,
                           platform::ui::TextAlignment alignment = platform::ui::TextAlignment::Leading);

// The sheets' title row: a flexible space, the title 25 points in, a flexible space and the close button.
platform::ui::AnyView sheetHeader(std::string title, const platform::ui::Font& font, std::function<void()> close,
                                  const std::string& closeIdentifier);

// The app's confirmation overlay over `view` as a clear full-screen cover, without animation.
platform::ui::AnyView confirmationCover(const platform::ui::AnyView& view, std::string title,
                                        platform::ui::Binding<bool> isPresented,
                                        platform::ui::Binding<std::string> image, std::string actionText,
                                        std::function<void()> action, std::string message);

// The picture of a diner without a photo, the same neutral person on every screen, filling the frame it is given.
platform::ui::AnyView noPhotoPicture();

// The view model's alert ("Yumobra", its message, one destructive "Ok").
platform::ui::AnyView profileAlert(const platform::ui::AnyView& view, const std::shared_ptr<EditProfileViewModel>& vm);

// How a picked photo goes to the service.
enum class PhotoEncoding { jpegLowQuality, png };
// The picture's bytes in that encoding, or nothing when it cannot be encoded.
std::optional<std::vector<std::uint8_t>> encodePhoto(const platform::ui::uikit::Image& image, PhotoEncoding encoding);
// Saves a photo picked on a screen: encoded into the view model and sent through `send`; a photo that cannot be
// encoded is reported in the alert and sends nothing (so it never removes the photo kept).
void savePickedPhoto(const std::shared_ptr<EditProfileViewModel>& vm, const platform::ui::uikit::Image& image,
                     PhotoEncoding encoding, const std::function<void()>& send);

inline constexpr const char* kPhotoNotEncoded = "The photo could not be read. Please choose another one.";

}  // namespace yumbora::profile_parts
