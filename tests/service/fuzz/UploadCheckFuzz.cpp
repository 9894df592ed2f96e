// The stand-in's checks of an uploaded file, as a chat attachment and as a profile photo: whatever the bytes,
// each check answers (a picture or a sound it accepts, or nothing) without a crash or an unbounded cost.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "service/ChatUploads.h"
#include "service/PictureCheck.h"
#include "service/ProfileEndpoints.h"
#include "service/SoundCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)standin::chatFileType(bytes);
  (void)standin::checkedPicture(bytes);
  (void)standin::checkedSound(bytes);
  (void)standin::profilePhotoKind(bytes);
  return 0;
}
