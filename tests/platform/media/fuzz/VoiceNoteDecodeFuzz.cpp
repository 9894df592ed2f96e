// A voice note as the chat plays it: the bytes the service sent for an attachment, decoded by FFmpeg into
// the player's mono sound (whatever sound format the bytes turn out to be), then played on a clock-only
// output. Bad bytes must end in an error, not a crash; and no input may cost more time or heap than a small
// multiple of a normal note's, scaled by its size or by the sound it decodes to.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "platform/media/audio/AudioPlayer.h"
#include "tests/support/FuzzCost.h"

namespace {

// The samples the note decodes to; none for bytes that are no note.
std::size_t played(std::span<const std::uint8_t> bytes) {
  std::string error;
  auto player = platform::media::AudioPlayer::fromData(bytes, &error, std::make_shared<platform::media::ClockSink>());
  if (!player) return 0;
  player->play();
  (void)player->currentTime();
  return static_cast<std::size_t>(player->duration() * platform::media::AudioPlayer::kPlaybackRate);
}

// FFmpeg's AAC decoder keeps a channel element (547 KB, most of it the spectral band replication's state) for each
// element a stream names, up to 4 kinds of 16, however few the file's header declares: a note of garbage frames
// holds up to 35 MB of them, bounded by the decoder itself.
constexpr std::int64_t kAacDecoderMostElements = 64 * 560 * 1024;

const std::vector<std::uint8_t>& normalNote() {
  static const std::vector<std::uint8_t> note = [] {
    std::ifstream file(YUMBORA_FUZZ_NORMAL_NOTE, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }();
  return note;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
  static const yumbora::testing::InputCostBudget budget([] { return played(normalNote()); }, normalNote().size(),
                                                        kAacDecoderMostElements);
  budget.check(size, [&] { return played({data, size}); });
  return 0;
}
