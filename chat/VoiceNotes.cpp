/*
 * Records voice notes to one file and plays notes back from memory. A recording goes from
 * prepare() through start() to either finish() or cancel(), and sent() removes the file once its
 * bytes are out. Playback goes through toggle(), which uses the row's own bytes or fetches them
 * first, then decodes in the background. One flag covers both fetching and decoding, and one
 * player and row pair holds what is loaded. Late callbacks test an anchor before touching either
 * object.
 */
#include "chat/VoiceNotes.h"

#include <chrono>
#include <fstream>
#include <system_error>

#include "chat/ChatDates.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Url.h"
#include "platform/media/audio/AudioSession.h"
#include "platform/net/URLSession.h"

namespace yumbora {

using namespace platform::media;
using platform::foundation::RunLoop;

std::filesystem::path VoiceNoteRecorder::defaultFile() {
  return platform::foundation::Files::documentsDirectory() / "recording.m4a";
}

VoiceNoteRecorder::VoiceNoteRecorder(std::filesystem::path file, std::shared_ptr<Microphone> microphone)
    : file_(std::move(file)), microphone_(microphone ? std::move(microphone) : Microphone::makeDefault()) {}

void VoiceNoteRecorder::prepare(std::function<void(bool allowed)> answered) {
  // The session is set up before the permission request, so it is changed even if the diner then
  // refuses.
  auto& session = AudioSession::shared();
  session.setCategory(AudioSessionCategory::PlayAndRecord);
  session.overrideOutputToSpeaker(true);
  session.setActive(true);
  // The answer may come after the chat that asked has closed.
  session.requestRecordPermission([this, alive = anchor_.ref(), answered = std::move(answered)](bool allowed) {
    if (!alive) return;
    allowed_ = allowed;
    if (answered) answered(allowed);
  });
}

bool VoiceNoteRecorder::start() {
  // Permission counts as refused until prepare() has had its answer, so an early call returns
  // false.
  if (!allowed_) return false;
  recorder_ = std::make_unique<AudioRecorder>(file_, AudioRecorderSettings{}, microphone_);
  recorder_->encodeErrorDidOccur = [](AudioRecorder&, const std::string& error) {
    platform::foundation::logLine("Error while recording audio " + error);
  };
  if (recorder_->record()) return true;
  // A recorder that did not start is dropped, so a later finish() finds none and returns nothing.
  recorder_.reset();
  return false;
}

void VoiceNoteRecorder::cancel() {
  if (recorder_) recorder_->deleteRecording();
  recorder_.reset();
  std::error_code ignored;
  // This runs even without a recorder, so it also clears a file left by an earlier finish(). The
  // error code keeps a missing file from throwing.
  std::filesystem::remove(file_, ignored);
}

std::optional<std::vector<std::uint8_t>> VoiceNoteRecorder::finish(double heldSeconds) {
  if (!recorder_) return std::nullopt;
  // The limit itself is too short: 1.0 seconds is dropped and 1.1 is kept.
  if (heldSeconds <= 1.0) {
    cancel();
    return std::nullopt;
  }
  bool written = false;
  // The callback writes to a local variable, so the recorder must be gone before this function
  // returns. Only a result reported by then counts; otherwise `written` stays false and nothing is
  // returned.
  recorder_->didFinishRecording = [&written](AudioRecorder&, bool success) { written = success; };
  recorder_->stop();
  recorder_.reset();
  if (!written) return std::nullopt;
  // The file is read only after the recorder has stopped and been released. It stays on disk after
  // this, until sent() or cancel() removes it.
  std::ifstream in(file_, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

void VoiceNoteRecorder::sent() {
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);
}

bool isFetchableVoiceNoteAddress(const std::string& address) {
  // An address that does not parse is refused, and so is any scheme other than the two tested
  // here.
  auto url = platform::foundation::Url::parse(address);
  if (!url) return false;
  if (url->scheme() == "https") return true;
  return url->scheme() == "http" &&
         (url->host() == "127.0.0.1" || url->host() == "localhost" || url->host() == "[::1]");
}

VoiceNotePlayer::VoiceNotePlayer(std::function<void()> changed, std::shared_ptr<AudioOutput> output)
    : changed_(std::move(changed)), output_(output ? std::move(output) : AudioOutput::makeDefault()) {}

// Only the pending beat is cancelled; unlike stop(), this does not call `changed_` while the owner
// may be going away.
VoiceNotePlayer::~VoiceNotePlayer() { RunLoop::main().cancelDelayed(this); }

void VoiceNotePlayer::stop() {
  RunLoop::main().cancelDelayed(this);
  if (player_) player_->stop();
  // The playing mark lives on the shared row, so it must be cleared before the row is let go.
  if (row_) row_->isPlaying = false;
  player_.reset();
  row_.reset();
  if (changed_) changed_();
}

void VoiceNotePlayer::stopProgress() { RunLoop::main().cancelDelayed(this); }

void VoiceNotePlayer::toggle(const MessageRow& row) {
  // While a note is fetched or decoded, taps on other rows are ignored too, so two notes cannot
  // load at once.
  if (!row || downloading_) return;
  if (row == row_ && player_) {
    if (player_->isPlaying()) {
      player_->pause();
      row_->isPlaying = false;
      RunLoop::main().cancelDelayed(this);
    } else {
      player_->play();
      row_->isPlaying = true;
      tick();
    }
    if (changed_) changed_();
    return;
  }
  // The previous note is unloaded before the new one is looked at, so it stops even if the new
  // address is then refused.
  stop();
  if (row->audioFile) return startPlaying(row, *row->audioFile);
  if (!isFetchableVoiceNoteAddress(row->strMessage)) return;
  // The stored note is fetched off the main thread, with a deadline and a size cap.
  downloading_ = true;
  platform::net::URLRequest request(row->strMessage);
  request.setTimeoutInterval(kDownloadDeadlineSeconds);
  request.setTotalTimeoutInterval(kDownloadDeadlineSeconds);
  request.setMaximumBodyBytes(kMaxDownloadBytes);
  auto alive = anchor_.ref();
  platform::net::URLSession::shared()
      .dataTask(std::move(request),
                [this, alive, row](std::optional<platform::net::Bytes> body,
                                   std::optional<platform::net::HTTPURLResponse> response,
                                   std::optional<platform::net::URLError>) {
                  std::optional<std::vector<std::uint8_t>> bytes;
                  // Anything but a complete 200 answer within the size cap leaves `bytes` empty,
                  // which ends the wait without playing.
                  if (body && response && response->statusCode() == 200 && body->size() <= kMaxDownloadBytes)
                    bytes = std::vector<std::uint8_t>(body->begin(), body->end());
                  // The player's state is touched only on the main queue, so the anchor test and
                  // the changes happen there together.
                  platform::foundation::DispatchQueue::main().async([this, alive, row, bytes = std::move(bytes)] {
                    if (!alive) return;
                    downloading_ = false;
                    // The bytes are kept on the row, so the next time it is played no fetch is
                    // needed.
                    if (bytes) row->audioFile = *bytes;
                    if (bytes)
                      startPlaying(row, *bytes);
                    else if (changed_)
                      changed_();
                  });
                })
      ->resume();
}

// Sets the busy flag again because the fetch has just cleared it, and because a row with its own
// bytes comes here directly. The row becomes the loaded one only after decoding succeeds.
void VoiceNotePlayer::startPlaying(const MessageRow& row, const std::vector<std::uint8_t>& bytes) {
  // Decoded off the main thread: the chat scrolls and takes taps while a long note decodes.
  downloading_ = true;
  AudioPlayer::fromDataInBackground(
      bytes, output_, [this, alive = anchor_.ref(), row](std::unique_ptr<AudioPlayer> player, std::string error) {
        if (!alive) return;
        downloading_ = false;
        player_ = std::move(player);
        if (!player_) {
          platform::foundation::logLine("AVAudioPlayer error: " + error);
          if (changed_) changed_();
          return;
        }
        player_->volume = 1.0f;
        player_->didFinishPlaying = [this](AudioPlayer&, bool) {
          // stop() destroys the player, so it is posted to run after the player's own callback has
          // returned.
          RunLoop::main().post([this, alive = anchor_.ref()] {
            if (alive) stop();
          });
        };
        row_ = row;
        row_->isPlaying = true;
        player_->play();
        tick();
        if (changed_) changed_();
      });
}

void VoiceNotePlayer::tick() {
  // Cancelling first leaves at most one beat pending, however often this is called. The chain ends
  // by itself once the player is no longer playing.
  RunLoop::main().cancelDelayed(this);
  if (!player_ || !player_->isPlaying()) return;
  // Each beat reports progress and plans the next, about ten times a second. It holds a bare
  // `this`, which is why the destructor cancels by the same key.
  RunLoop::main().postBeat(
      std::chrono::milliseconds(100),
      [this] {
        if (changed_) changed_();
        tick();
      },
      this);
}

double VoiceNotePlayer::progress(const MessageRow& row) const {
  if (row != row_ || !player_) return 0;
  return voiceNoteProgress(player_->currentTime(), player_->duration());
}

std::string VoiceNotePlayer::timeText(const MessageRow& row) const {
  if (row != row_ || !player_) return voiceNoteTimeText(0);
  // A loaded note that has not moved shows its full length. Paused at 3 of 10 seconds it shows 3;
  // at position 0 and not playing it shows 10.
  return voiceNoteTimeText(player_->isPlaying() || player_->currentTime() > 0 ? player_->currentTime()
                                                                              : player_->duration());
}

std::string VoiceNotePlayer::elapsedText(const MessageRow& row) const {
  if (row != row_ || !player_) return {};
  return voiceNoteTimeText(player_->currentTime());
}

std::string VoiceNotePlayer::durationText(const MessageRow& row) const {
  if (row != row_ || !player_) return {};
  return voiceNoteTimeText(player_->duration());
}

}  // namespace yumbora
