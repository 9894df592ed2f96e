/*
 * Decodes a whole sound into memory, hands it to an output, and keeps time from the main run
 * loop's clock rather than from the output. The position is `offset_` plus the time since
 * `startedAt_`, which is set only while playing. The end of a sound is a delayed task on the run
 * loop, cancelled by pausing and by destruction, so a sink that plays nothing still finishes on
 * time.
 */
#include "platform/media/audio/AudioPlayer.h"

#include <algorithm>
#include <chrono>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"

namespace platform::media {

std::unique_ptr<AudioPlayer> AudioPlayer::fromData(std::span<const std::uint8_t> bytes, std::string* error,
                                                   std::shared_ptr<AudioOutput> output) {
  auto sound = decodeSound(bytes, kPlaybackRate, error);
  if (!sound) return nullptr;
  // A null output becomes the sink here, because the other methods call `output_` without a check.
  // The private constructor is out of make_unique's reach.
  return std::unique_ptr<AudioPlayer>(
      new AudioPlayer(std::move(*sound), output ? output : std::make_shared<ClockSink>()));
}

void AudioPlayer::fromDataInBackground(std::vector<std::uint8_t> bytes, std::shared_ptr<AudioOutput> output,
                                       Decoded done) {
  foundation::DispatchQueue::global().async(
      [bytes = std::move(bytes), output = std::move(output), done = std::move(done)]() mutable {
        std::string error;
        auto sound = decodeSound(bytes, kPlaybackRate, &error);
        // Held by shared pointer so that passing it to the main queue copies a pointer, not the
        // samples.
        std::shared_ptr<PCMSound> decoded = sound ? std::make_shared<PCMSound>(std::move(*sound)) : nullptr;
        foundation::DispatchQueue::main().async(
            [decoded, output = std::move(output), done = std::move(done), error = std::move(error)]() mutable {
              std::unique_ptr<AudioPlayer> player;
              if (decoded)
                player.reset(new AudioPlayer(std::move(*decoded), output ? output : std::make_shared<ClockSink>()));
              done(std::move(player), std::move(error));
            });
      });
}

AudioPlayer::AudioPlayer(PCMSound sound, std::shared_ptr<AudioOutput> output)
    : sound_(std::move(sound)), output_(std::move(output)) {}

AudioPlayer::~AudioPlayer() {
  foundation::RunLoop::main().cancelDelayed(this);
  output_->stop();
}

double AudioPlayer::currentTime() const {
  double played = offset_;
  if (startedAt_) played += std::chrono::duration<double>(foundation::RunLoop::main().now() - *startedAt_).count();
  // The end task may run a little late; the clamp keeps the reported time from passing the
  // duration.
  return std::clamp(played, 0.0, duration());
}

void AudioPlayer::setCurrentTime(double seconds) {
  const bool playing = isPlaying();
  // Pausing first drops the old end task and start time; play() then queues from the new offset
  // and schedules the end afresh.
  if (playing) pause();
  offset_ = std::clamp(seconds, 0.0, duration());
  if (playing) play();
}

bool AudioPlayer::play() {
  if (isPlaying()) return true;
  if (offset_ >= duration()) offset_ = 0;
  startedAt_ = foundation::RunLoop::main().now();
  // Seconds become a sample index: 1.5 s at 24000 samples a second starts at sample 36000.
  output_->play(sound_, static_cast<std::size_t>(offset_ * sound_.sampleRate), std::clamp(volume, 0.0f, 1.0f));
  scheduleEnd();
  return true;
}

void AudioPlayer::pause() {
  if (!isPlaying()) return;
  offset_ = currentTime();
  startedAt_.reset();
  foundation::RunLoop::main().cancelDelayed(this);
  output_->stop();
}

void AudioPlayer::stop() { pause(); }

void AudioPlayer::scheduleEnd() {
  foundation::RunLoop::main().cancelDelayed(this);
  // Only what is left counts: 10 s of sound resumed at 4 s ends in 6 s.
  auto remaining = std::chrono::duration<double>(duration() - offset_);
  foundation::RunLoop::main().postDelayed(
      std::chrono::duration_cast<foundation::Duration>(remaining),
      [self = anchor_.ref()] {
        if (auto* player = self.get()) player->finish();
      },
      this);
}

void AudioPlayer::finish() {
  // The state is reset before the callback, so the callback sees a stopped player and may call
  // play() to start over.
  startedAt_.reset();
  offset_ = 0;
  output_->stop();
  if (didFinishPlaying) didFinishPlaying(*this, true);
}

}  // namespace platform::media
