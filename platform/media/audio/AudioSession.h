#pragma once

// The app's one audio session: how sound is routed while the chats play and record, and the diner's answer
// to the microphone question, which a script can give in place of the diner.

#include <functional>
#include <mutex>
#include <optional>

namespace platform::media {

enum class AudioSessionCategory { Ambient, PlayAndRecord };
enum class RecordPermission { Undetermined, Denied, Granted };

class AudioSession {
public:
  static AudioSession& shared();

  void setCategory(AudioSessionCategory category);
  AudioSessionCategory category() const;
  // Sound to the loudspeaker rather than the earpiece.
  void overrideOutputToSpeaker(bool speaker);
  bool outputsToSpeaker() const;
  void setActive(bool active);
  bool isActive() const;

  RecordPermission recordPermission() const;
  // Asks once; later calls answer what was decided. The answer arrives on the main queue.
  void requestRecordPermission(std::function<void(bool granted)> answer);
  // What the diner answers when asked (automation and tests); nothing: the machine's default, granted.
  void scriptRecordPermission(std::optional<bool> granted);
  // Forgets the answer and the script (tests).
  void reset();

private:
  AudioSession() = default;
  mutable std::mutex mutex_;
  AudioSessionCategory category_ = AudioSessionCategory::Ambient;
  bool speaker_ = false;
  bool active_ = false;
  RecordPermission permission_ = RecordPermission::Undetermined;
  std::optional<bool> scripted_;
};

}  // namespace platform::media
