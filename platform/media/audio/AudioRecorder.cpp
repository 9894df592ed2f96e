/*
 * Runs a microphone between record() and stop(), then writes what it heard to a file. `startedAt_`
 * is set only once the microphone has started, so a running recorder has a microphone and stop()
 * uses it unchecked. Stopping reports through the callbacks, while destroying or deleting discards
 * the sound silently.
 */
#include "platform/media/audio/AudioRecorder.h"

#include <chrono>
#include <system_error>

#include "platform/foundation/RunLoop.h"

namespace platform::media {

AudioRecorder::AudioRecorder(std::filesystem::path url, AudioRecorderSettings settings,
                             std::shared_ptr<Microphone> microphone)
    : url_(std::move(url)), settings_(settings), microphone_(std::move(microphone)) {}

AudioRecorder::~AudioRecorder() {
  if (isRecording() && microphone_) microphone_->stop(0);
}

bool AudioRecorder::record() {
  if (isRecording()) return true;
  if (!microphone_ || !microphone_->start(settings_.sampleRate)) return false;
  startedAt_ = foundation::RunLoop::main().now();
  return true;
}

double AudioRecorder::currentTime() const {
  if (!startedAt_) return 0;
  return std::chrono::duration<double>(foundation::RunLoop::main().now() - *startedAt_).count();
}

void AudioRecorder::stop() {
  if (!startedAt_) return;
  // Measured before the reset, since currentTime() gives 0 once `startedAt_` is empty; the
  // microphone trims to this length.
  const double held = currentTime();
  startedAt_.reset();
  PCMSound sound{microphone_->stop(held), settings_.sampleRate};
  std::string error;
  std::error_code ignored;
  if (url_.has_parent_path()) std::filesystem::create_directories(url_.parent_path(), ignored);
  const bool written = !sound.samples.empty() && writeAACInMPEG4(url_, sound, settings_.bitRate, &error);
  // A failed write may leave part of a file, so it is removed before either callback runs. The
  // error callback comes first, then didFinishRecording with false.
  if (!written) {
    if (error.empty()) error = "nothing was heard";
    std::filesystem::remove(url_, ignored);
    if (encodeErrorDidOccur) encodeErrorDidOccur(*this, error);
  }
  if (didFinishRecording) didFinishRecording(*this, written);
}

bool AudioRecorder::deleteRecording() {
  if (isRecording()) {
    microphone_->stop(0);
    startedAt_.reset();
  }
  std::error_code ignored;
  return std::filesystem::remove(url_, ignored);
}

}  // namespace platform::media
