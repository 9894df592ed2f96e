// The stand-in's checks of an uploaded file, as a chat attachment and as a profile photo: whatever the bytes,
// each check answers (a picture or a sound it accepts, or nothing) without a crash, and in no more time or heap
// than a small multiple of a normal voice note's check, scaled by the input's size.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "service/ChatUploads.h"
#include "service/PictureCheck.h"
#include "service/ProfileEndpoints.h"
#include "service/Service.h"
#include "service/SoundCheck.h"
#include "tests/support/FuzzCost.h"

namespace {

std::size_t checked(std::string_view bytes) {
  (void)standin::chatFileType(bytes);
  (void)standin::checkedPicture(bytes);
  (void)standin::checkedSound(bytes);
  (void)standin::profilePhotoKind(bytes);
  return 1;
}

// FFmpeg's AAC decoder keeps a channel element (547 KB) for each element a stream names, up to 4 kinds of 16,
// however few the file's header declares: up to 35 MB, bounded by the decoder itself.
constexpr std::int64_t kAacDecoderMostElements = 64 * 560 * 1024;

const std::string& normalNote() {
  static const std::string note = [] {
    std::ifstream file(standin::Service::defaultSeedDir() / "chat" / "seed-voice-note.m4a", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }();
  return note;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const yumbora::testing::InputCostBudget budget([] { return checked(normalNote()); }, normalNote().size(),
                                                        kAacDecoderMostElements);
  budget.check(size, [&] { return checked({reinterpret_cast<const char*>(data), size}); });
  return 0;
}
