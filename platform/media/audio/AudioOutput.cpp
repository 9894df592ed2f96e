/*
 * Delivers sound to an SDL2 playback queue or to a sink that ignores it, and puts that choice off
 * until a first play(). The deferring output keeps what it chose and forwards later calls to it.
 * The device output copies the samples, scales them and replaces whatever was queued, opening the
 * device when none is open or the rate has changed. A `device_` of 0 means closed.
 */
#include "platform/media/audio/AudioOutput.h"

#include "platform/ui/host/SDLLibrary.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::media {

std::shared_ptr<AudioOutput> AudioOutput::makeDefault() {
  return std::make_shared<FirstPlayAudioOutput>([]() -> std::shared_ptr<AudioOutput> {
    const char* choice = std::getenv("YUMBORA_AUDIO_OUTPUT");
    if ((!choice || std::strcmp(choice, "sink") != 0) && DeviceAudioOutput::available())
      return std::make_shared<DeviceAudioOutput>();
    return std::make_shared<ClockSink>();
  });
}

void FirstPlayAudioOutput::play(const PCMSound& sound, std::size_t from, float volume) {
  if (!chosen_) chosen_ = choose_ ? choose_() : nullptr;
  // An empty `choose_` or a null answer falls back to the sink, so the call below has an object to
  // reach.
  if (!chosen_) chosen_ = std::make_shared<ClockSink>();
  chosen_->play(sound, from, volume);
}

// Nothing played yet: nothing to stop, and no device to probe for it.
void FirstPlayAudioOutput::stop() {
  if (chosen_) chosen_->stop();
}

DeviceAudioOutput::~DeviceAudioOutput() { stop(); }

bool DeviceAudioOutput::available() {
  return platform::ui::startSDLSubsystems(SDL_INIT_AUDIO) && platform::ui::loadedSDL().GetNumAudioDevices(0) > 0;
}

void DeviceAudioOutput::play(const PCMSound& sound, std::size_t from, float volume) {
  if (!platform::ui::startSDLSubsystems(SDL_INIT_AUDIO)) return;
  if (!device_ || sampleRate_ != sound.sampleRate) {
    stop();
    SDL_AudioSpec wanted{};
    wanted.freq = sound.sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    // With no callback given, SDL takes samples through QueueAudio; allowing no changes (the last
    // 0) makes SDL convert from this format itself.
    device_ = platform::ui::loadedSDL().OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!device_) return;
    sampleRate_ = sound.sampleRate;
  }
  platform::ui::loadedSDL().ClearQueuedAudio(device_);
  if (from < sound.samples.size()) {
    std::vector<float> scaled(sound.samples.begin() + static_cast<std::ptrdiff_t>(from), sound.samples.end());
    for (auto& sample : scaled) sample *= volume;
    platform::ui::loadedSDL().QueueAudio(device_, scaled.data(),
                                         static_cast<std::uint32_t>(scaled.size() * sizeof(float)));
  }
  // SDL opens a device paused, so nothing is heard until this.
  platform::ui::loadedSDL().PauseAudioDevice(device_, 0);
}

void DeviceAudioOutput::stop() {
  if (!device_) return;
  platform::ui::loadedSDL().CloseAudioDevice(device_);
  device_ = 0;
}

}  // namespace platform::media
