#pragma once

// Sound through FFmpeg: voice notes written as AAC in an MPEG-4 file, and any sound file FFmpeg reads
// (AAC in MP4, MP3, WAV) decoded to mono samples.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/InputCaps.h"

namespace platform::media {

// Mono samples from -1 to 1 at one rate.
struct PCMSound {
  std::vector<float> samples;
  int sampleRate = 0;
  double duration() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

// Writes `sound` as AAC (one channel, the sound's own rate) in an MPEG-4 audio file. False with `error` set
// when FFmpeg refuses.
bool writeAACInMPEG4(const std::filesystem::path& path, const PCMSound& sound, int bitRate, std::string* error);

// Decodes a whole sound file held in memory to mono samples at `sampleRate`. Nothing (and `error`) when the
// bytes are not a voice note's AAC in MPEG-4, MP3 or WAV, when their structure claims more than `caps` allow
// (checked before FFmpeg reads them), or when FFmpeg would spend longer than the caps' deadline on them.
std::optional<PCMSound> decodeSound(std::span<const std::uint8_t> bytes, int sampleRate, std::string* error,
                                    const yumbora::config::VoiceNoteCaps& caps = yumbora::config::kVoiceNoteCaps);
std::optional<PCMSound> decodeSoundFile(const std::filesystem::path& path, int sampleRate, std::string* error);

// What FFmpeg's own probe says of a sound file.
struct SoundProbe {
  std::string formatName;  // "mov,mp4,m4a,3gp,3g2,mj2" for MPEG-4
  std::string codecName;   // "aac"
  int sampleRate = 0;
  int channels = 0;
  double duration = 0;  // seconds, from the container
};
// Nothing for a file past the download cap or one decodeSound would refuse before decoding.
std::optional<SoundProbe> probeSoundFile(const std::filesystem::path& path);

}  // namespace platform::media
