/*
 * Passes sound work to a codec module that is loaded at run time, so FFmpeg is reached only
 * through the module's table of entries. Each public function first gets that table and gives up
 * when it is absent. The file variants read the whole file under the voice note download cap
 * before the codec sees it.
 */
#include "platform/media/audio/AudioCodec.h"

#include <dlfcn.h>

#include "platform/media/FileReading.h"
#include "platform/media/audio/SoundCodecModule.h"

namespace platform::media {

namespace {

struct LoadedSoundCodec {
  const SoundCodecEntries* entries = nullptr;
  std::string error;
};

// Loaded once, on the first sound that needs it, and kept for the process.
const LoadedSoundCodec& loadedSoundCodec() {
  // A function-local static is initialised once, even with several threads calling. A failed load
  // is kept as well, so later calls report the same error without trying again.
  static const LoadedSoundCodec loaded = [] {
    LoadedSoundCodec codec;
    // RTLD_NOW resolves undefined functions at load, so a missing one fails here and not in the
    // middle of a sound. The module is not closed after success, because the entries point into
    // it.
    void* module = dlopen(YUMBORA_SOUND_CODEC_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* why = dlerror();
      codec.error = std::string("the sound codec did not load: ") + (why ? why : YUMBORA_SOUND_CODEC_MODULE);
      return codec;
    }
    using Entry = const SoundCodecEntries* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(module, YUMBORA_SOUND_CODEC_ENTRY));
    // A missing symbol and an entry that returns null end in the same error.
    codec.entries = entry ? entry() : nullptr;
    if (!codec.entries) codec.error = "the sound codec module has no entry point";
    return codec;
  }();
  return loaded;
}

const SoundCodecEntries* soundCodec(std::string* error) {
  const auto& codec = loadedSoundCodec();
  // `error` may be null and is left untouched when the codec is there.
  if (!codec.entries && error) *error = codec.error;
  return codec.entries;
}

}  // namespace

bool writeAACInMPEG4(const std::filesystem::path& path, const PCMSound& sound, int bitRate, std::string* error) {
  const auto* codec = soundCodec(error);
  return codec && codec->writeAACInMPEG4(path, sound, bitRate, error);
}

std::optional<PCMSound> decodeSound(std::span<const std::uint8_t> bytes, int sampleRate, std::string* error,
                                    const yumbora::config::VoiceNoteCaps& caps) {
  const auto* codec = soundCodec(error);
  if (!codec) return std::nullopt;
  return codec->decodeSound(bytes, sampleRate, caps, error);
}

std::optional<PCMSound> decodeSoundFile(const std::filesystem::path& path, int sampleRate, std::string* error) {
  std::string why;
  auto bytes = readFileAtMost(path, yumbora::config::kVoiceNoteCaps.maximumDownloadBytes, &why);
  if (!bytes) {
    // The path is put in front of read errors only; decoding errors pass through as the codec
    // words them.
    if (error) *error = path.string() + ": " + why;
    return std::nullopt;
  }
  return decodeSound(*bytes, sampleRate, error);
}

std::optional<SoundProbe> probeSoundFile(const std::filesystem::path& path) {
  const auto* codec = soundCodec(nullptr);
  // The file is read only if there is a codec, so having bytes below also means `codec` is not
  // null.
  auto bytes = codec ? readFileAtMost(path, yumbora::config::kVoiceNoteCaps.maximumDownloadBytes) : std::nullopt;
  if (!bytes) return std::nullopt;
  return codec->probeSound(*bytes, yumbora::config::kVoiceNoteCaps);
}

}  // namespace platform::media
