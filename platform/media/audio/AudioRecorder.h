#pragma once

// Records what the microphone hears while the recorder runs (by the main run loop's clock) and writes it,
// when stopped, as AAC in an MPEG-4 file.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/media/audio/Microphone.h"

namespace platform::media {

struct AudioRecorderSettings {
  int sampleRate = 12000;
  int channels = 1;
  int bitRate = 32000;
};

class AudioRecorder {
public:
  AudioRecorder(std::filesystem::path url, AudioRecorderSettings settings, std::shared_ptr<Microphone> microphone);
  ~AudioRecorder();
  AudioRecorder(const AudioRecorder&) = delete;
  AudioRecorder& operator=(const AudioRecorder&) = delete;

  const std::filesystem::path& url() const { return url_; }
  const AudioRecorderSettings& settings() const { return settings_; }

  // Starts listening. False when the microphone cannot start.
  bool record();
  // Stops and writes the file; then tells didFinishRecording (and encodeErrorDidOccur on a failure).
  void stop();
  bool isRecording() const { return startedAt_.has_value(); }
  // Seconds since record(), 0 when not recording.
  double currentTime() const;
  // Removes the file; false when there was none.
  bool deleteRecording();

  std::function<void(AudioRecorder&, bool success)> didFinishRecording;
  std::function<void(AudioRecorder&, const std::string& error)> encodeErrorDidOccur;

private:
  std::filesystem::path url_;
  AudioRecorderSettings settings_;
  std::shared_ptr<Microphone> microphone_;
  std::optional<foundation::TimePoint> startedAt_;
};

}  // namespace platform::media
