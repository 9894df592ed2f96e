#pragma once

// What a chat screen keeps while shown: its conversation, what the diner is typing, the voice note being
// recorded or played, and the row whose re-send is being asked about.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "chat/ChatEngine.h"
#include "chat/ImagePicker1.h"
#include "chat/VoiceNotes.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/WeakReference.h"
#include "platform/ui/state/ObservableObject.h"
#include "platform/ui/uikit/Image.h"

namespace yumbora {

// What the platform posts when a media item has played to its end; a chat observes it while shown.
inline constexpr const char* kPlayerItemDidPlayToEndTime = "AVPlayerItemDidPlayToEndTimeNotification";

class ChatScreenModel : public platform::ui::ObservableObject, public ImagePickerDelegate {
public:
  explicit ChatScreenModel(ChatEngine& engine);
  ~ChatScreenModel() override;

  platform::ui::Published<int> revision{this, 0};
  platform::ui::Published<std::string> text{this};
  platform::ui::Published<bool> isRecording{this, false};
  // A recording slid away: the record view plays its cancel animation for kCancelAnimation, then goes.
  platform::ui::Published<bool> isCancellingRecording{this, false};
  static constexpr std::chrono::milliseconds kCancelAnimation{600};
  platform::ui::Published<bool> asksResend{this, false};
  platform::ui::Published<bool> isRecordingAllowed{this, false};
  // The reminder that the microphone must be allowed in the settings.
  platform::ui::Published<bool> remindsMicrophone{this, false};
  // Counts the requests to bring the last row to the bottom of the list.
  platform::ui::Published<int> scrollsToEnd{this, 0};
  // The rows fetched while the diner is scrolled away from the end; 0: the badge is hidden.
  platform::ui::Published<std::size_t> newMessageCount{this, 0};

  // Set by the storyboard chat screens: every handled fetch answer posts "getMessageCount".
  bool announcesFetches = false;

  // The signed-in diner's picture beside their own rows, read once when the screen opens.
  const std::string ownImage;

  ChatEngine& engine() { return engine_; }
  VoiceNotePlayer& player() { return player_; }
  double recordedSeconds() const { return recorder_.currentTime(); }

  // Tells the screen to draw again.
  void changed();

  // A fetch answer was handled (while a voice note is fetched to play, the engine fetches nothing): the first load
  // brings the end into view; a later one does too when the list
  // is within kFollowsEndPoints of its end, else the badge counts the rows that came.
  void fetched(bool firstLoad);
  // A send's answer changed its row: the end comes into view.
  void sendFinished();
  // The engine's events, told to the model while it lives.
  static ChatEngine::Events eventsFor(const std::shared_ptr<ChatScreenModel>& model);
  // The list moved: `distanceFromEnd` is how far the end of its content is below the visible part (0 or less:
  // the end shows). Within kSeesEndPoints the new rows count as seen.
  void listScrolled(double distanceFromEnd);
  // The badge tapped: the new rows are seen and the end comes into view.
  void showNewMessages();
  static constexpr double kFollowsEndPoints = 92;
  static constexpr double kSeesEndPoints = 50;

  void sendTypedText();
  // A picked picture: scaled to a 300-point square and sent as PNG.
  void sendPicture(const platform::ui::uikit::Image& picture);
  // The attach button: the picker's sheet over the screen on top (the chat's own), the picker made on first use
  // with what it offers beyond the camera and the library (the chat screens offer neither).
  void presentImagePicker();
  bool canUploadFile = false;
  bool canRemovePhoto = false;
  ImagePicker1* imagePicker() const { return imagePicker_.get(); }
  // What the picker hands back: a picture is sent; a file or nothing is not.
  void didSelect(std::optional<platform::ui::uikit::Image> image,
                 std::optional<std::vector<std::uint8_t>> fileData) override;
  // The record button held: its first change (the finger going down) starts a recording; sliding
  // kSlideToCancelPoints towards the leading edge (`dx` from where it went down) cancels it; lifting sends it,
  // unless it was cancelled or held a second or less. Nothing records while the microphone is not allowed.
  void holdChanged(double dx);
  void holdEnded();
  static constexpr double kSlideToCancelPoints = 60;
  // The record button tapped while the microphone is not allowed.
  void remindMicrophone() { remindsMicrophone = true; }

  void askResend(const MessageRow& row);
  // The row asked about; `resend` sends it (or the order-help chat's own re-send).
  MessageRow resendCandidate() const { return resendRow_; }
  void resend();
  std::function<void(const MessageRow&)> resendHook;
  // Sent rows of this device (the support chat adds its board after the greeting).
  std::function<void()> afterDinerMessage;

private:
  void startRecording();
  void cancelRecording();
  void finishRecording();
  void tickRecording();
  void scrollToEnd();
  // The rows that came while the diner read above count as seen: the badge goes.
  void markNewRowsSeen();

  ChatEngine& engine_;
  VoiceNoteRecorder recorder_;
  VoiceNotePlayer player_;
  MessageRow resendRow_;
  std::unique_ptr<ImagePicker1> imagePicker_;
  bool holding_ = false;
  bool holdCancelled_ = false;
  platform::foundation::TimePoint holdStarted_{};
  platform::foundation::NotificationObservation playedToEnd_;
  double distanceFromEnd_ = 0;
  platform::foundation::WeakAnchor<ChatScreenModel> anchor_{this};
};

}  // namespace yumbora
