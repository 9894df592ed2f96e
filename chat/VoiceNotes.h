#pragma once

// The chats' voice notes: recording one (a hold of a second or less is dropped, a cancel leaves no file, the
// file goes once sent), fetching a stored one to play, and playing one row at a time with its progress.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/MessagesCellData.h"
#include "config/InputCaps.h"
#include "platform/foundation/WeakReference.h"
#include "platform/media/audio/AudioPlayer.h"
#include "platform/media/audio/AudioRecorder.h"

namespace yumbora {

class VoiceNoteRecorder {
public:
  // "recording.m4a" in the documents folder.
  static std::filesystem::path defaultFile();

  explicit VoiceNoteRecorder(std::filesystem::path file = defaultFile(),
                             std::shared_ptr<platform::media::Microphone> microphone = {});

  // Sets the audio session up for playing and recording and asks for the microphone; the answer comes on the
  // main queue and is kept as isRecordingAllowed().
  void prepare(std::function<void(bool allowed)> answered = {});
  bool isRecordingAllowed() const { return allowed_; }

  bool start();
  bool isRecording() const { return recorder_ && recorder_->isRecording(); }
  double currentTime() const { return recorder_ ? recorder_->currentTime() : 0; }
  // The diner slid away: the recording stops and its file goes.
  void cancel();
  // The diner let go after `heldSeconds`: the recorded bytes, or nothing for a hold of a second or less (whose
  // recording is dropped) or a recording that failed.
  std::optional<std::vector<std::uint8_t>> finish(double heldSeconds);
  // The bytes went out: the file is not kept.
  void sent();

  const std::filesystem::path& file() const { return file_; }

private:
  std::filesystem::path file_;
  std::shared_ptr<platform::media::Microphone> microphone_;
  std::unique_ptr<platform::media::AudioRecorder> recorder_;
  bool allowed_ = false;
  platform::foundation::WeakAnchor<VoiceNoteRecorder> anchor_{this};
};

// Whether a stored voice note may be fetched from `address`: https anywhere, http only on loopback.
bool isFetchableVoiceNoteAddress(const std::string& address);

// Plays the voice notes of one chat, one row at a time.
class VoiceNotePlayer {
public:
  static constexpr std::size_t kMaxDownloadBytes = config::kVoiceNoteCaps.maximumDownloadBytes;
  static constexpr double kDownloadDeadlineSeconds = 20;

  // `changed` is told whenever a row starts, moves on, pauses or stops.
  explicit VoiceNotePlayer(std::function<void()> changed, std::shared_ptr<platform::media::AudioOutput> output = {});
  ~VoiceNotePlayer();

  // Plays the row (its own bytes, or fetched from its address); the row playing pauses; a paused row resumes.
  void toggle(const MessageRow& row);
  void stop();
  // The progress display stops moving; what plays goes on.
  void stopProgress();
  // A note is being fetched or decoded: taps wait for it.
  bool isDownloading() const { return downloading_; }
  const MessageRow& playingRow() const { return row_; }
  // Progress of `row` from 0 to 100, and its time text.
  double progress(const MessageRow& row) const;
  std::string timeText(const MessageRow& row) const;
  // The row's elapsed time and its length while it is the one loaded; empty for any other row.
  std::string elapsedText(const MessageRow& row) const;
  std::string durationText(const MessageRow& row) const;

private:
  void startPlaying(const MessageRow& row, const std::vector<std::uint8_t>& bytes);
  void tick();

  std::function<void()> changed_;
  std::shared_ptr<platform::media::AudioOutput> output_;
  MessageRow row_;
  std::unique_ptr<platform::media::AudioPlayer> player_;
  bool downloading_ = false;
  platform::foundation::WeakAnchor<VoiceNotePlayer> anchor_{this};
};

}  // namespace yumbora
