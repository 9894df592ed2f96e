// The push picture plug-in after its download: first byte even, the rest is the body the download read,
// checked as a picture and, when it is one, written to the attachment folder as the plug-in writes it;
// odd, the rest is the address a push names, which must be refused or read as https (or the test origin).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include <unistd.h>

#include "extension/AttachmentStore.h"
#include "extension/ImageAddress.h"
#include "extension/PictureCheck.h"

namespace push_picture_fuzz {

const std::string& attachmentsFolder() {
  static const std::string folder =
      (std::filesystem::temp_directory_path() / ("yumbora-push-picture-fuzz-" + std::to_string(::getpid()))).string();
  return folder;
}

}  // namespace push_picture_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  if (data[0] % 2 == 1) {
    const std::string text(rest.begin(), rest.end());
    const lumipush::AddressPolicy policy{"http://127.0.0.1:8080"};
    auto address = lumipush::acceptedImageAddress(text, policy);
    if (address && !address->starts_with("https://") && !address->starts_with(policy.testOrigin + "/")) std::abort();
    return 0;
  }
  auto picture = lumipush::checkPicture(rest);
  if (!picture) return 0;
  if (picture->width <= 0 || picture->height <= 0) std::abort();
  auto path = lumipush::AttachmentStore(push_picture_fuzz::attachmentsFolder()).write(rest, picture->extension);
  if (!path) std::abort();
  std::filesystem::remove(*path);
  return 0;
}
