#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "models/AccountRecords.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Color.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The profile form behind the account tab, the account details screen and the edit profile screen: filled from
// the stored user, checked, and saved to the service ("users/{id}"), whose answer replaces the stored user. Each
// screen makes its own; they meet only through the stored user.
class EditProfileViewModel : public platform::ui::ObservableObject,
                             public std::enable_shared_from_this<EditProfileViewModel> {
public:
  // Already filled from the stored user.
  EditProfileViewModel();

  platform::ui::Published<std::string> txtName{this};
  platform::ui::Published<std::string> txtlastName{this};
  platform::ui::Published<std::string> txtEmailAddress{this};
  platform::ui::Published<std::string> txtmobileNo{this};
  platform::ui::Published<std::string> txtpassword{this};
  platform::ui::Published<std::string> userPfiled{this};
  platform::ui::Published<std::string> verifyEmail{this};
  platform::ui::Published<platform::ui::Color> verifyEmailColor{this, platform::ui::colors::orange};
  platform::ui::Published<bool> isVerifyEmail{this, false};
  platform::ui::Published<std::string> verifyMobile{this};
  platform::ui::Published<platform::ui::Color> verifyMobileColor{this, platform::ui::colors::orange};
  platform::ui::Published<bool> isVerifyMobile{this, false};
  // The encoded picture of a newly chosen photo (JPEG or PNG); none at a photo save removes the photo.
  platform::ui::Published<std::optional<std::vector<std::uint8_t>>> imgProfileData{this};
  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<std::string> errorMessage{this};

  // Refills the form from the stored user; changes nothing when none is stored.
  void loadUserData();
  // Saves the photo held in `imgProfileData` through the multipart upload, or removes the photo without one.
  void updateProfileImage();
  // False saves the name and phone number; true saves (or, without bytes, removes) the photo.
  void updateProfile(bool isImageUpdate);
  // The name and the phone number hold more than spaces and tabs; otherwise the alert says which is missing.
  bool validateProfile();
  // The name's check alone, for a page that shows no phone number to fill in.
  bool validateName();

  void handleUpdateProfileResponse(const std::string& message, const std::optional<UserModel>& record);
  void handleUpdateProfileImageResponse(const std::string& message,
                                        const std::optional<platform::foundation::Json>& json);

  // The first and last name a save sends for `fullName`: the stored user's own two when the text is their
  // name as the form shows it, otherwise the first word and the rest, without the blanks around them.
  static std::pair<std::string, std::string> splitName(std::string_view fullName,
                                                       const std::optional<UserModel>& stored);
  // "image", the whole seconds since 1970 and the extension the bytes' kind asks for (".png" or ".jpeg").
  static std::string photoFileName(std::int64_t seconds, const std::vector<std::uint8_t>& bytes);

private:
  // A record of the stored diner; an answer that decodes to nobody is no save.
  bool acceptsRecord(const UserModel& record) const;
  void storeSaved(const UserModel& record);
  // Raises the alert with `message`; false.
  bool refuse(const char* message);
};

}  // namespace yumbora
