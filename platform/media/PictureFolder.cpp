/*
 * Lists one folder of pictures without leaving a root folder and within fixed costs. The folder
 * itself is tested against the root first, then its entries are read, filtered, sorted and finally
 * cut to the number shown. The same containment test is used again for links found among the
 * entries. Problems with a single entry drop that entry, while a folder that fails the first
 * checks gives an unreadable listing.
 */
#include "platform/media/PictureFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform::media {

namespace fs = std::filesystem;

namespace {

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

bool isPictureName(const fs::path& path) {
  const std::string extension = lowered(path.extension().string());
  // Only the name decides, in either case: "A.JPG" passes, and the contents are not looked at.
  return extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".gif";
}

}  // namespace

std::optional<fs::path> desktopPicturesFolder() {
  if (const char* configured = std::getenv("XDG_PICTURES_DIR"); configured && *configured) return fs::path(configured);
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / "Pictures";
  return std::nullopt;
}

bool insidePictureFolder(const fs::path& root, const fs::path& path) {
  std::error_code error;
  // Links and ".." are resolved before comparing, and a path whose last parts do not exist is
  // still accepted.
  const fs::path base = fs::weakly_canonical(root, error);
  if (error) return false;
  const fs::path target = fs::weakly_canonical(path, error);
  if (error) return false;
  // Whole path components are compared, not text: /p/Pictures2 is not inside /p/Pictures, though
  // its text begins the same.
  auto [inBase, inTarget] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
  return inBase == base.end();
}

PictureFolderListing listPictureFolder(const fs::path& root, const fs::path& folder,
                                       const PictureFolderLimits& limits) {
  PictureFolderListing listing;
  std::error_code error;
  if (!insidePictureFolder(root, folder) || !fs::is_directory(folder, error)) {
    listing.unreadable = true;
    return listing;
  }
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  if (error) {
    listing.unreadable = true;
    return listing;
  }
  std::size_t read = 0;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    // Counted before the filters, so hidden and other files use up the allowance too. With 5000
    // allowed, meeting the 5001st entry stops the reading and marks the listing as cut.
    if (++read > limits.maximumEntriesRead) {
      listing.cut = true;
      break;
    }
    const fs::path path = it->path();
    const std::string name = path.filename().string();
    if (name.empty() || name.front() == '.') continue;
    std::error_code entryError;
    // This follows links, so a link to a folder counts as a folder and needs the root check below.
    const bool isFolder = it->is_directory(entryError);
    if (entryError) continue;
    if (!isFolder && !(isPictureName(path) && it->is_regular_file(entryError))) continue;
    // A link may lead anywhere: only what stays under the root is shown.
    if (it->is_symlink(entryError) && !insidePictureFolder(root, path)) continue;
    PictureFolderEntry entry{name, path, isFolder};
    if (!isFolder) {
      entry.bytes = it->file_size(entryError);
      if (entryError) continue;
      entry.tooLarge = entry.bytes > limits.maximumPictureBytes;
    }
    listing.entries.push_back(std::move(entry));
  }
  std::sort(listing.entries.begin(), listing.entries.end(), [](const auto& a, const auto& b) {
    if (a.isFolder != b.isFolder) return a.isFolder;
    const std::string x = lowered(a.name), y = lowered(b.name);
    // Names that differ only in case fall back to the exact name, so their order does not vary:
    // "A.png" comes before "a.png".
    return x != y ? x < y : a.name < b.name;
  });
  // Cut after sorting, so the entries kept are the first in display order, folders ahead of
  // pictures.
  if (listing.entries.size() > limits.maximumEntriesShown) {
    listing.entries.resize(limits.maximumEntriesShown);
    listing.cut = true;
  }
  return listing;
}

}  // namespace platform::media
