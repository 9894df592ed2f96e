/*
 * Fills the profile form from the stored user, checks it and posts changes to the users service.
 * updateProfile sends either the details or the photo, and updateProfileImage sends the photo
 * through the multipart upload instead. Both keep the model alive until the answer comes and move
 * to the main queue before they touch published fields. An answer counts as a save only if
 * acceptsRecord agrees; storeSaved then replaces the stored user, refills the form and notifies
 * the other screens.
 */
#include "account/EditProfileViewModel.h"

#include <chrono>

#include "account/AccountForms.h"
#include "network/APIManager.h"
#include "network/NotificationNames.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

namespace yumbora {

using platform::foundation::DispatchQueue;
using platform::foundation::Json;
namespace colors = platform::ui::colors;

namespace {

// Only these two characters end the first word in splitName; a line break would stay inside a
// name.
constexpr std::string_view kSpacesAndTabs = " \t";

std::int64_t secondsSince1970() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The size is compared first, so a short or empty buffer is never read past its end.
bool isPng(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return bytes.size() >= sizeof signature && std::equal(std::begin(signature), std::end(signature), bytes.begin());
}

// This must join the names just as loadUserData does, because splitName compares the two to
// recognise a name that wasn't edited.
std::string storedFullName(const std::optional<UserModel>& user) {
  return user ? user->firstName + " " + user->lastName : std::string(" ");
}

}  // namespace

// No shared_ptr owns the object yet, so nothing called from here may use shared_from_this.
EditProfileViewModel::EditProfileViewModel() { loadUserData(); }

void EditProfileViewModel::loadUserData() {
  auto user = StoredValues::userData();
  if (!user) return;
  // An empty last name leaves a trailing space, as in "Ana ", which splitName trims away before it
  // compares or splits.
  txtName = user->firstName + " " + user->lastName;
  txtEmailAddress = user->username;
  txtmobileNo = user->phoneNumber;
  userPfiled = user->image;
  const bool phone = user->phoneVerify != 0, email = user->emailVerify != 0;
  verifyMobile = std::string(phone ? "Verified" : "Unverified");
  verifyMobileColor = phone ? colors::green : colors::orange;
  isVerifyMobile = phone;
  verifyEmail = std::string(email ? "Verified" : "Unverified");
  verifyEmailColor = email ? colors::green : colors::orange;
  isVerifyEmail = email;
}

// The name is checked first, so when both are blank the alert asks for the name only.
bool EditProfileViewModel::validateProfile() {
  if (!validateName()) return false;
  if (isBlankEntry(txtmobileNo.get())) return refuse("Please enter your phone number");
  return true;
}

bool EditProfileViewModel::validateName() {
  if (isBlankEntry(txtName.get())) return refuse("Please enter your name");
  return true;
}

// The text is set before the flag, so the alert never opens with an older message.
bool EditProfileViewModel::refuse(const char* message) {
  errorMessage = std::string(message);
  showError = true;
  return false;
}

std::pair<std::string, std::string> EditProfileViewModel::splitName(std::string_view fullName,
                                                                    const std::optional<UserModel>& stored) {
  const std::string trimmed = trimmingSpacesAndTabs(fullName);
  // Keeps a first name of several words whole. With "Mary Ann" and "Lee" stored, an untouched
  // "Mary Ann Lee" returns those two, where the split below would give "Mary" and "Ann Lee".
  if (stored && trimmed == trimmingSpacesAndTabs(storedFullName(stored)))
    return {trimmingSpacesAndTabs(stored->firstName), trimmingSpacesAndTabs(stored->lastName)};
  // The text is already trimmed, so a gap is never at position 0. For "Ana  de Souza" the gap is
  // 3, giving "Ana" and, once trimmed, "de Souza".
  auto gap = trimmed.find_first_of(kSpacesAndTabs);
  // A single word, or an empty text, gives an empty last name.
  if (gap == std::string::npos) return {trimmed, std::string()};
  return {trimmed.substr(0, gap), trimmingSpacesAndTabs(std::string_view(trimmed).substr(gap))};
}

// 1700000000 with PNG bytes gives "image1700000000.png". Bytes without the PNG signature are named
// ".jpeg" whatever they hold.
std::string EditProfileViewModel::photoFileName(std::int64_t seconds, const std::vector<std::uint8_t>& bytes) {
  return "image" + std::to_string(seconds) + (isPng(bytes) ? ".png" : ".jpeg");
}

void EditProfileViewModel::updateProfile(bool isImageUpdate) {
  const auto stored = StoredValues::userData();
  std::vector<std::string> path{std::to_string(StoredValues::customerId().value_or(0))};
  Json parameters = Json::object();
  std::optional<std::vector<Json>> files;
  if (!isImageUpdate) {
    auto [first, last] = splitName(txtName.get(), stored);
    parameters["first_name"] = first;
    parameters["last_name"] = last;
    parameters["phone_number"] = txtmobileNo.get();
    parameters["username"] = txtEmailAddress.get();
    // Only a number that differs from the stored one loses its verified mark, so saving a new name
    // alone keeps it. Without a stored user, any number that isn't empty counts as changed.
    if (txtmobileNo.get() != (stored ? stored->phoneNumber : std::string())) parameters["phone_verify"] = "0";
  } else if (const auto& bytes = imgProfileData.get()) {
    // Filling `files` also switches the request below to a multipart body; the other two cases are
    // sent as a form.
    files = std::vector<Json>{Json{
        {"name", "image"}, {"filename", photoFileName(secondsSince1970(), *bytes)}, {"data", Json::binary(*bytes)}}};
  } else {
    path.push_back("remove-image");
  }
  inProgress = true;
  // The callback holds this pointer, so the answer still finds the model if its page has gone.
  auto self = shared_from_this();
  APIManager().requestBuilder<UserModel>(
      withRoleId(std::move(parameters)), files, path, usersBaseURL(), HTTPMethod::POST,
      files ? BodyType::multipartFormData : BodyType::formURLEncoded, false,
      [self](std::string message, std::optional<UserModel> record, std::optional<Json>) {
        DispatchQueue::main().async([self, message, record] { self->handleUpdateProfileResponse(message, record); });
      });
}

// The text fields come from the stored user, not from the form, so unsaved edits aren't sent along
// with a photo.
void EditProfileViewModel::updateProfileImage() {
  const auto stored = StoredValues::userData();
  std::string endpoint = usersBaseURL() + std::to_string(StoredValues::customerId().value_or(0));
  Json parameters = Json::object();
  std::optional<Json> multipart;
  if (const auto& bytes = imgProfileData.get()) {
    parameters["first_name"] = stored ? stored->firstName : std::string();
    parameters["last_name"] = stored ? stored->lastName : std::string();
    parameters["phone_number"] = stored ? stored->phoneNumber : std::string();
    parameters["username"] = stored ? stored->username : std::string();
    // The three arrays run in parallel: entry 0 of each describes the same file.
    multipart = Json{{"keys", Json::array({"image"})},
                     {"names", Json::array({photoFileName(secondsSince1970(), *bytes)})},
                     {"files", Json::array({Json::binary(*bytes)})}};
  } else {
    endpoint = usersBaseURL() + std::to_string(stored ? stored->id : 0) + "/remove-image";
  }
  inProgress = true;
  auto self = shared_from_this();
  APIManager().uploadMultipart(
      withRoleId(std::move(parameters)), multipart, endpoint, std::nullopt, "POST",
      [self](std::string message, std::optional<Json> json) {
        DispatchQueue::main().async([self, message, json] { self->handleUpdateProfileImageResponse(message, json); });
      });
}

bool EditProfileViewModel::acceptsRecord(const UserModel& record) const {
  if (record.id == 0) return false;
  // The stored user is read when the answer arrives, so an answer for one diner is refused if
  // another has signed in meanwhile. With nobody stored, any record with a non-zero id passes.
  auto stored = StoredValues::userData();
  return !stored || stored->id == record.id;
}

void EditProfileViewModel::storeSaved(const UserModel& record) {
  // The record is stored first because loadUserData reads it back, and the notification goes out
  // last so that its observers find the new user.
  StoredValues::setUserData(record);
  loadUserData();
  // A save may be answered after its page has gone (Save leaves at once): the pages that show the diner reload.
  platform::foundation::NotificationCenter::defaultCenter().post(NotificationName::fetchUserProfileData);
}

// Success and failure both end in the alert; only the text differs.
void EditProfileViewModel::handleUpdateProfileResponse(const std::string& message,
                                                       const std::optional<UserModel>& record) {
  inProgress = false;
  if (record && acceptsRecord(*record)) {
    storeSaved(*record);
    errorMessage = std::string("Successfully Update");
  } else {
    // A record that was refused gets the general failure text, even if the service sent a message
    // with it.
    errorMessage = record || message.empty() ? std::string(FailureMessage::noMessage) : message;
  }
  showError = true;
}

// A saved photo returns without an alert, unlike a save through updateProfile. An answer that
// isn't an object, doesn't decode or isn't accepted falls through to the failure text.
void EditProfileViewModel::handleUpdateProfileImageResponse(const std::string& message,
                                                            const std::optional<Json>& json) {
  inProgress = false;
  if (json && json->is_object()) {
    auto record = decodeModel<UserModel>(*json);
    if (record && acceptsRecord(*record)) {
      storeSaved(*record);
      return;
    }
  }
  // The upload can report success and still bring no acceptable record, and showing that message
  // would announce a save that didn't happen.
  errorMessage = message == kUploadSuccessMessage || message.empty() ? std::string(FailureMessage::noMessage) : message;
  showError = true;
}

}  // namespace yumbora
