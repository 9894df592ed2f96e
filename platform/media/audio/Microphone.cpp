/*
 * Supplies recorded samples from an SDL2 capture device or from a looping sound file, chosen at
 * the first start(). Both give mono floats when stopped, sized by the seconds the caller held.
 * Capture fills `heard_` on SDL's audio thread and stop() takes it under the mutex, whereas the
 * file source makes up its samples only in stop().
 */
#include "platform/media/audio/Microphone.h"

#include "platform/ui/host/SDLLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#ifndef YUMBORA_SOUND_DIR
#define YUMBORA_SOUND_DIR "resources/sounds"
#endif

namespace platform::media {

std::shared_ptr<Microphone> Microphone::makeDefault() {
  return std::make_shared<FirstStartMicrophone>([]() -> std::shared_ptr<Microphone> {
    const char* choice = std::getenv("YUMBORA_MICROPHONE");
    if ((!choice || std::strcmp(choice, "fixture") != 0) && CaptureMicrophone::available())
      return std::make_shared<CaptureMicrophone>();
    return std::make_shared<FixtureMicrophone>(FixtureMicrophone::defaultFile());
  });
}

bool FirstStartMicrophone::start(int sampleRate) {
  // A null choice is not kept, so the next start() asks again.
  if (!chosen_ && choose_) chosen_ = choose_();
  return chosen_ && chosen_->start(sampleRate);
}

// Never started: nothing was heard.
std::vector<float> FirstStartMicrophone::stop(double seconds) {
  return chosen_ ? chosen_->stop(seconds) : std::vector<float>{};
}

FixtureMicrophone::FixtureMicrophone(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path FixtureMicrophone::defaultFile() {
  if (const char* folder = std::getenv("YUMBORA_RESOURCES"))
    return std::filesystem::path(folder) / "sounds/microphone.wav";
  return std::filesystem::path(YUMBORA_SOUND_DIR) / "microphone.wav";
}

bool FixtureMicrophone::start(int sampleRate) {
  // The same rate reuses the decoded sound and leaves `position_` alone, so the next recording
  // goes on where the last ended. A new rate decodes again and begins at 0.
  if (sound_.sampleRate == sampleRate && !sound_.samples.empty()) return true;
  auto decoded = decodeSoundFile(file_, sampleRate, nullptr);
  if (!decoded) return false;
  sound_ = std::move(*decoded);
  position_ = 0;
  return true;
}

std::vector<float> FixtureMicrophone::stop(double seconds) {
  std::vector<float> heard;
  if (sound_.samples.empty() || seconds <= 0) return heard;
  // 2.5 s at 12000 samples a second asks for 30000 samples; a shorter file wraps round to its
  // beginning as often as needed.
  auto count = static_cast<std::size_t>(seconds * sound_.sampleRate);
  heard.reserve(count);
  while (heard.size() < count) {
    heard.push_back(sound_.samples[position_]);
    position_ = (position_ + 1) % sound_.samples.size();
  }
  return heard;
}

CaptureMicrophone::~CaptureMicrophone() {
  // The callback holds a pointer to this object, so the device must close before the members go.
  if (device_) platform::ui::loadedSDL().CloseAudioDevice(device_);
}

bool CaptureMicrophone::available() {
  if (!platform::ui::startSDLSubsystems(SDL_INIT_AUDIO)) return false;
  return platform::ui::loadedSDL().GetNumAudioDevices(1) > 0;
}

bool CaptureMicrophone::start(int sampleRate) {
  if (!platform::ui::startSDLSubsystems(SDL_INIT_AUDIO)) return false;
  if (device_) platform::ui::loadedSDL().CloseAudioDevice(device_);
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  wanted.callback = &CaptureMicrophone::collect;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  device_ = platform::ui::loadedSDL().OpenAudioDevice(nullptr, 1, &wanted, &got, 0);
  if (!device_) return false;
  sampleRate_ = sampleRate;
  {
    std::lock_guard lock(mutex_);
    // Cleared while the new device is still paused, so no sample of this recording is lost and
    // none of an earlier one remains.
    heard_.clear();
  }
  platform::ui::loadedSDL().PauseAudioDevice(device_, 0);
  return true;
}

void CaptureMicrophone::collect(void* self, unsigned char* stream, int length) {
  auto* microphone = static_cast<CaptureMicrophone*>(self);
  const auto* samples = reinterpret_cast<const float*>(stream);
  std::lock_guard lock(microphone->mutex_);
  // `length` counts bytes: 4096 bytes are 1024 floats.
  microphone->heard_.insert(microphone->heard_.end(), samples, samples + length / static_cast<int>(sizeof(float)));
}

std::vector<float> CaptureMicrophone::stop(double seconds) {
  if (device_) {
    // Closed before the mutex is taken: SDL waits for a running callback, and that callback needs
    // the mutex. Afterwards nothing more is appended.
    platform::ui::loadedSDL().CloseAudioDevice(device_);
    device_ = 0;
  }
  std::lock_guard lock(mutex_);
  auto heard = std::move(heard_);
  heard_.clear();
  auto most = static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate_);
  // The newest samples are kept. At 12000 a second and 2 s held, 24500 samples lose their first
  // 500; a hold of 0 keeps none.
  if (heard.size() > most) heard.erase(heard.begin(), heard.end() - static_cast<std::ptrdiff_t>(most));
  return heard;
}

}  // namespace platform::media
