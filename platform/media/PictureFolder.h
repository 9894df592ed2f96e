#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/InputCaps.h"

namespace platform::media {

// The desktop's picture folder: $XDG_PICTURES_DIR, else ~/Pictures. Nothing when neither is set.
std::optional<std::filesystem::path> desktopPicturesFolder();

// What one listing of a folder may cost: the entries read from the disk (hidden and other files included) and
// those shown, and the largest picture file that may be opened.
struct PictureFolderLimits {
  std::size_t maximumEntriesRead = 5000;
  std::size_t maximumEntriesShown = 500;
  std::uintmax_t maximumPictureBytes = yumbora::config::kStillPictureCaps.maximumFileBytes;
};

struct PictureFolderEntry {
  std::string name;
  std::filesystem::path path;
  bool isFolder = false;
  std::uintmax_t bytes = 0;
  // A picture file past the limit, shown but not opened.
  bool tooLarge = false;
};

struct PictureFolderListing {
  std::vector<PictureFolderEntry> entries;
  // Some entries were left out by the limits.
  bool cut = false;
  // The folder could not be read (missing, not a folder, outside the root, no permission).
  bool unreadable = false;
};

// The folders and the PNG, JPEG and GIF files in `folder`, folders first, each group by name. Hidden entries and
// other files are left out, and so is anything (a link, "..") leading outside `root`.
PictureFolderListing listPictureFolder(const std::filesystem::path& root, const std::filesystem::path& folder,
                                       const PictureFolderLimits& limits = {});

// Whether `path` is `root` or lies inside it once links are followed.
bool insidePictureFolder(const std::filesystem::path& root, const std::filesystem::path& path);

}  // namespace platform::media
