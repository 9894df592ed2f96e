/*
 * Gathers the file names that customer and chat message records still point to, then deletes the
 * other regular files in each folder. It has to finish before uploads are accepted, because a new
 * file whose record is not yet stored would count as unnamed.
 */
#include "service/UploadSweep.h"

#include <set>
#include <string>
#include <system_error>

#include "service/ChatEndpoints.h"
#include "service/ProfileEndpoints.h"

namespace standin {

namespace {

// Lists first and deletes afterwards, so the folder does not change under the iterator. A folder
// that cannot be opened yields no entries instead of throwing, and subfolders are left alone.
void removeAllBut(const std::filesystem::path& folder, const std::set<std::string>& named) {
  std::error_code failed;
  std::vector<std::filesystem::path> unnamed;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failed))
    if (entry.is_regular_file(failed) && !named.contains(entry.path().filename().string()))
      unnamed.push_back(entry.path());
  for (const auto& path : unnamed) std::filesystem::remove(path, failed);
}

}  // namespace

void removeUnnamedUploads(Store& store, const std::filesystem::path& photoDir, const std::filesystem::path& chatDir) {
  std::set<std::string> photos;
  for (const auto& record : store.customerRecords())
    if (auto link = record.find("image_url"); link != record.end() && link->is_string()) {
      auto text = link->get<std::string>();
      // Only links with this prefix name a file in the folder; the rest of the link is the file
      // name.
      if (text.starts_with(kProfilePhotoLink)) photos.insert(text.substr(kProfilePhotoLink.size()));
    }
  removeAllBut(photoDir, photos);
  std::set<std::string> attachments;
  for (const char* kind : {kOrderHelpMessageKind, kSupportMessageKind})
    for (const auto& record : *store.sharedRecords(kind))
      if (auto name = record.find("attachment"); name != record.end() && name->is_string())
        attachments.insert(name->get<std::string>());
  removeAllBut(chatDir, attachments);
}

}  // namespace standin
