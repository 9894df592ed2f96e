#pragma once

// Plays a sound held in memory (AAC in MP4, MP3, WAV), telling the time by the main run loop's clock.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/WeakReference.h"
#include "platform/media/audio/AudioCodec.h"
#include "platform/media/audio/AudioOutput.h"

namespace platform::media {

class AudioPlayer {
public:
  static constexpr int kPlaybackRate = 24000;

  // Decodes the bytes; nothing (and `error`) when they are no sound.
  static std::unique_ptr<AudioPlayer> fromData(std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                                               std::shared_ptr<AudioOutput> output = AudioOutput::makeDefault());
  // The same off the main thread, so the screen stays responsive while a note decodes: `done` gets the player
  // (or nothing and why) on the main queue.
  using Decoded = std::function<void(std::unique_ptr<AudioPlayer> player, std::string error)>;
  static void fromDataInBackground(std::vector<std::uint8_t> bytes, std::shared_ptr<AudioOutput> output, Decoded done);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  bool prepareToPlay() { return true; }
  // Plays from the current time (the start, or where a pause left it).
  bool play();
  void pause();
  // Stops where it is; play() goes on from there, as a pause does.
  void stop();
  bool isPlaying() const { return startedAt_.has_value(); }
  double currentTime() const;
  void setCurrentTime(double seconds);
  double duration() const { return sound_.duration(); }
  float volume = 1.0f;

  // When the sound has played to its end (on the main queue).
  std::function<void(AudioPlayer&, bool successfully)> didFinishPlaying;

private:
  AudioPlayer(PCMSound sound, std::shared_ptr<AudioOutput> output);
  void scheduleEnd();
  void finish();

  PCMSound sound_;
  std::shared_ptr<AudioOutput> output_;
  double offset_ = 0;  // seconds played before the current run
  std::optional<foundation::TimePoint> startedAt_;
  foundation::WeakAnchor<AudioPlayer> anchor_{this};
};

}  // namespace platform::media
