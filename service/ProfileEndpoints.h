#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "service/ChatUploads.h"
#include "service/Router.h"
#include "service/ServiceContext.h"

namespace standin {

// Where uploaded profile photos are served, and the largest one taken.
inline constexpr std::string_view kProfilePhotoMount = "/media/profile-photos";
// How a user record names a kept photo: this, then the file's name in the photo folder.
inline constexpr std::string_view kProfilePhotoLink = "{media}/profile-photos/";
inline constexpr std::size_t kMaxProfilePhotoBytes = 768 * 1024;

// The picture kind of uploaded bytes, by their content alone ("jpg" or "png"); nothing for anything else
// (see checkedPicture).
std::optional<std::string> profilePhotoKind(std::string_view bytes);

// The diner's own profile: the name, phone and photo save ("users/{id}", form or multipart), the photo
// removal ("users/{id}/remove-image"), the account deletion (DELETE "users/{id}") and the app feedback
// ("app-feedback/"). Photos are kept in `photoDir`, which is served under kProfilePhotoMount; a deleted
// account's chat files go from `chatUploads`.
void registerProfileEndpoints(Router& router, ServiceContext& context, const std::filesystem::path& photoDir,
                              ChatUploads& chatUploads);

}  // namespace standin
