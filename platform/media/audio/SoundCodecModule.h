#pragma once

// The sound codec lives in a module of its own, loaded on first use: FFmpeg and the hundred-odd libraries it
// needs stay out of the program's start. This is the one entry point the module exports.

#include "platform/media/audio/AudioCodec.h"

namespace platform::media {

struct SoundCodecEntries {
  bool (*writeAACInMPEG4)(const std::filesystem::path& path, const PCMSound& sound, int bitRate, std::string* error);
  std::optional<PCMSound> (*decodeSound)(std::span<const std::uint8_t> bytes, int sampleRate,
                                         const yumbora::config::VoiceNoteCaps& caps, std::string* error);
  std::optional<SoundProbe> (*probeSound)(std::span<const std::uint8_t> bytes,
                                          const yumbora::config::VoiceNoteCaps& caps);
};

}  // namespace platform::media

#define YUMBORA_SOUND_CODEC_ENTRY "yumbora_sound_codec_entries"
extern "C" const platform::media::SoundCodecEntries* yumbora_sound_codec_entries();
