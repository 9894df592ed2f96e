// A voice note as the chat plays it: the bytes the service sent for an attachment, decoded by FFmpeg into
// the player's mono sound (whatever sound format the bytes turn out to be), then played on a clock-only
// output. Bad bytes must end in an error, not a crash or an unbounded amount of memory.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

#include "platform/media/audio/AudioPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
  std::string error;
  auto player = platform::media::AudioPlayer::fromData(std::span<const std::uint8_t>(data, size), &error);
  if (!player) return 0;
  (void)player->duration();
  player->play();
  (void)player->currentTime();
  return 0;
}
