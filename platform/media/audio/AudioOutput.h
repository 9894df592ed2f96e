#pragma once

// Where a player's sound goes: the machine's output device through SDL2 where there is one, else a sink
// that plays nothing and lets the run loop's clock (virtual in tests) tell the time.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/media/audio/AudioCodec.h"

namespace platform::media {

class AudioOutput {
public:
  virtual ~AudioOutput() = default;
  // Plays `sound` from sample `from` at `volume` (0 to 1), replacing what was playing.
  virtual void play(const PCMSound& sound, std::size_t from, float volume) = 0;
  virtual void stop() = 0;

  // SDL2's output where a device opens (and YUMBORA_AUDIO_OUTPUT is not "sink"), else the sink; chosen when
  // the first sound plays.
  static std::shared_ptr<AudioOutput> makeDefault();
};

// The output `choose` makes, asked for once, when the first sound plays: a screen that only may play sound
// (a chat with voice notes) probes no device and loads no sound library.
class FirstPlayAudioOutput : public AudioOutput {
public:
  explicit FirstPlayAudioOutput(std::function<std::shared_ptr<AudioOutput>()> choose) : choose_(std::move(choose)) {}
  void play(const PCMSound& sound, std::size_t from, float volume) override;
  void stop() override;

private:
  std::function<std::shared_ptr<AudioOutput>()> choose_;
  std::shared_ptr<AudioOutput> chosen_;
};

class ClockSink : public AudioOutput {
public:
  void play(const PCMSound&, std::size_t, float) override {}
  void stop() override {}
};

class DeviceAudioOutput : public AudioOutput {
public:
  ~DeviceAudioOutput() override;
  static bool available();
  void play(const PCMSound& sound, std::size_t from, float volume) override;
  void stop() override;

private:
  std::uint32_t device_ = 0;
  int sampleRate_ = 0;
};

}  // namespace platform::media
