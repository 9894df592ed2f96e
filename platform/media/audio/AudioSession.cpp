/*
 * Keeps the routing choices and the microphone permission in one process-wide object, each read or
 * written under the same mutex. These are recorded values only; no audio device is touched here. A
 * permission request settles an undetermined answer once and posts it to the main queue.
 */
#include "platform/media/audio/AudioSession.h"

#include "platform/foundation/DispatchQueue.h"

namespace platform::media {

AudioSession& AudioSession::shared() {
  static AudioSession session;
  return session;
}

void AudioSession::setCategory(AudioSessionCategory category) {
  std::lock_guard lock(mutex_);
  category_ = category;
}
AudioSessionCategory AudioSession::category() const {
  std::lock_guard lock(mutex_);
  return category_;
}
void AudioSession::overrideOutputToSpeaker(bool speaker) {
  std::lock_guard lock(mutex_);
  speaker_ = speaker;
}
bool AudioSession::outputsToSpeaker() const {
  std::lock_guard lock(mutex_);
  return speaker_;
}
void AudioSession::setActive(bool active) {
  std::lock_guard lock(mutex_);
  active_ = active;
}
bool AudioSession::isActive() const {
  std::lock_guard lock(mutex_);
  return active_;
}

RecordPermission AudioSession::recordPermission() const {
  std::lock_guard lock(mutex_);
  return permission_;
}

void AudioSession::requestRecordPermission(std::function<void(bool granted)> answer) {
  bool granted;
  {
    std::lock_guard lock(mutex_);
    if (permission_ == RecordPermission::Undetermined)
      permission_ = scripted_.value_or(true) ? RecordPermission::Granted : RecordPermission::Denied;
    granted = permission_ == RecordPermission::Granted;
  }
  // Posted after the lock is released, so the callback may call the session again without blocking
  // on its mutex.
  foundation::DispatchQueue::main().async([answer = std::move(answer), granted] {
    if (answer) answer(granted);
  });
}

void AudioSession::scriptRecordPermission(std::optional<bool> granted) {
  std::lock_guard lock(mutex_);
  scripted_ = granted;
  // Back to undetermined, so the next request takes the new script instead of the earlier
  // decision.
  permission_ = RecordPermission::Undetermined;
}

void AudioSession::reset() {
  std::lock_guard lock(mutex_);
  category_ = AudioSessionCategory::Ambient;
  speaker_ = false;
  active_ = false;
  permission_ = RecordPermission::Undetermined;
  scripted_.reset();
}

}  // namespace platform::media
