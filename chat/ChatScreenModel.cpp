/*
 * Runs one chat screen: typed text, picked pictures and holds of the record button become sends on
 * the engine, and the engine's events become scrolling, a count of new messages and redraws. A new
 * message of any kind takes the same path: the engine, the afterDinerMessage hook, a scroll to the
 * end, then changed(). The engine is held by reference and must outlive the model. Timed work on
 * the main run loop is keyed by two addresses, one for the recording beat and one for the cancel
 * animation.
 */
#include "chat/ChatScreenModel.h"

#include <chrono>

#include "chat/ChatDates.h"
#include "network/NotificationNames.h"
#include "network/StoredValues.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/ImageSquareScaling.h"
#include "platform/ui/uikit/Application.h"

namespace yumbora {

using platform::foundation::RunLoop;

namespace {
// Gives an empty string when no user data is stored.
std::string signedInDinersImage() {
  const auto user = StoredValues::userData();
  return user ? user->image : std::string();
}
}  // namespace

ChatScreenModel::ChatScreenModel(ChatEngine& engine)
    : ownImage(signedInDinersImage()), engine_(engine), player_([this] { changed(); }) {
  // The permission answer may come after the model is gone, hence the check before the member is
  // touched. Until it comes, isRecordingAllowed stays false and a hold records nothing.
  recorder_.prepare([this, alive = anchor_.ref()](bool allowed) {
    if (alive) isRecordingAllowed = allowed;
  });
  // The engine can outlive this model and still ask; with the model gone the answer is false, so
  // fetching is not held up.
  engine_.holdFetchesWhile([this, alive = anchor_.ref()] { return alive && player_.isDownloading(); });
  // A media item that played to its end ends the progress display; the voice note's own player is left as it is.
  playedToEnd_ = platform::foundation::NotificationCenter::defaultCenter().observe(
      kPlayerItemDidPlayToEndTime, [this](const platform::foundation::Notification&) {
        platform::foundation::logLine("Video Finished");
        player_.stopProgress();
        changed();
      });
}

// The recording beat captures this without a liveness check, so it must be cancelled here. The
// second key belongs to the cancel animation's timer.
ChatScreenModel::~ChatScreenModel() {
  RunLoop::main().cancelDelayed(this);
  RunLoop::main().cancelDelayed(&isCancellingRecording);
}

// The number itself means nothing; publishing a new value is what brings the redraw.
void ChatScreenModel::changed() { revision = revision.get() + 1; }

// The count is written only when it differs, because listScrolled calls this for every movement
// near the end and each write would publish a change.
void ChatScreenModel::markNewRowsSeen() {
  engine_.clearNewRows();
  if (newMessageCount.get() != 0) newMessageCount = 0;
}

// A counter and not a flag, so that two requests in a row are two changes (4, then 5) and neither
// is lost.
void ChatScreenModel::scrollToEnd() {
  markNewRowsSeen();
  scrollsToEnd = scrollsToEnd.get() + 1;
}

// With the end 80 points below the view, a later fetch still follows it (80 is within 92). At 200
// points the list stays put and the count is set to the size of the engine's newRows; it is
// replaced, not added to.
void ChatScreenModel::fetched(bool firstLoad) {
  if (announcesFetches)
    platform::foundation::NotificationCenter::defaultCenter().post(NotificationName::getMessageCount, nullptr,
                                                                   {{"isFromNotification", 0}});
  if (firstLoad || distanceFromEnd_ <= kFollowsEndPoints) {
    scrollToEnd();
  } else if (newMessageCount.get() != engine_.newRows().size()) {
    newMessageCount = engine_.newRows().size();
  }
  changed();
}

void ChatScreenModel::sendFinished() {
  scrollToEnd();
  changed();
}

// The callbacks hold the model weakly: a strong pointer would keep it alive for as long as the
// callbacks are kept. An event that comes after the model is gone is dropped.
ChatEngine::Events ChatScreenModel::eventsFor(const std::shared_ptr<ChatScreenModel>& model) {
  std::weak_ptr<ChatScreenModel> weak = model;
  return {[weak](bool firstLoad, std::size_t) {
            if (auto model = weak.lock()) model->fetched(firstLoad);
          },
          [weak](const MessageRow&) {
            if (auto model = weak.lock()) model->sendFinished();
          }};
}

// The distance is stored before the early return because fetched() needs it. At 70 points the new
// rows stay unseen, yet the next fetch follows the end.
void ChatScreenModel::listScrolled(double distanceFromEnd) {
  distanceFromEnd_ = distanceFromEnd;
  if (distanceFromEnd > kSeesEndPoints) return;
  markNewRowsSeen();
}

void ChatScreenModel::showNewMessages() { scrollToEnd(); }

void ChatScreenModel::sendTypedText() {
  auto typed = text.get();
  if (typed.empty()) return;
  engine_.sendText(typed, chatRowDateText(platform::foundation::Date::now()));
  text = std::string();
  if (afterDinerMessage) afterDinerMessage();
  scrollToEnd();
  changed();
}

// Sends nothing if the scaling fails or yields no encoded bytes. The engine gets both the bytes
// and the scaled picture.
void ChatScreenModel::sendPicture(const platform::ui::uikit::Image& picture) {
  auto square = platform::media::aspectFilledSquare(picture, 300);
  if (!square || !square->source.bytes) return;
  engine_.sendImage(*square->source.bytes, *square, chatRowDateText(platform::foundation::Date::now()));
  if (afterDinerMessage) afterDinerMessage();
  scrollToEnd();
  changed();
}

// The picker is made once and kept, so canUploadFile and canRemovePhoto must be set before the
// first call; later changes have no effect on it. With no screen on top nothing is kept, and the
// next tap tries again.
void ChatScreenModel::presentImagePicker() {
  if (!imagePicker_) {
    auto* screen = platform::ui::uikit::Application::topViewController();
    if (!screen) return;
    imagePicker_ = std::make_unique<ImagePicker1>(screen->weak_from_this(), pickerDelegateReference(), canUploadFile,
                                                  canRemovePhoto);
  }
  imagePicker_->present();
}

void ChatScreenModel::didSelect(std::optional<platform::ui::uikit::Image> image,
                                std::optional<std::vector<std::uint8_t>>) {
  if (image) sendPicture(*image);
}

// Called again for each movement of the finger; holding_ marks the first call as the start. A dx
// of -60 cancels, -59 does not. After a cancel holding_ stays true, so no new recording can begin
// until the finger lifts.
void ChatScreenModel::holdChanged(double dx) {
  if (!holding_) {
    holding_ = true;
    holdCancelled_ = false;
    holdStarted_ = RunLoop::main().now();
    platform::foundation::logLine("onStart");
    if (isRecordingAllowed.get()) startRecording();
    return;
  }
  if (isRecording.get() && dx <= -kSlideToCancelPoints) cancelRecording();
}

void ChatScreenModel::holdEnded() {
  if (!holding_) return;
  holding_ = false;
  if (holdCancelled_) return;
  // This time is only logged; whether a note results is decided in finishRecording from the
  // recorder's own time.
  const double held = std::chrono::duration<double>(RunLoop::main().now() - holdStarted_).count();
  platform::foundation::logLine("onFinished " + platform::foundation::doubleText(held));
  if (isRecording.get()) finishRecording();
}

// Nothing changes if the recorder fails to start. An older cancel timer is dropped: after a cancel
// at 0 ms, a start at 200 and a second cancel at 400, it would fire at 600 and cut the second
// animation short.
void ChatScreenModel::startRecording() {
  if (isRecording.get() || !recorder_.start()) return;
  player_.stop();
  RunLoop::main().cancelDelayed(&isCancellingRecording);
  isCancellingRecording = false;
  isRecording = true;
  tickRecording();
}

// Re-arms itself every 100 ms so the screen can redraw the recorded time, and ends once the
// recorder stops. Cancelling first keeps a single beat pending.
void ChatScreenModel::tickRecording() {
  RunLoop::main().cancelDelayed(this);
  if (!recorder_.isRecording()) return;
  RunLoop::main().postBeat(
      std::chrono::milliseconds(100),
      [this] {
        changed();
        tickRecording();
      },
      this);
}

// holdCancelled_ makes the later lift of the finger do nothing, so the dropped recording is not
// sent.
void ChatScreenModel::cancelRecording() {
  platform::foundation::logLine("onCancel");
  holdCancelled_ = true;
  RunLoop::main().cancelDelayed(this);
  recorder_.cancel();
  isRecording = false;
  isCancellingRecording = true;
  // Has a key of its own, so that cancelling the beat, keyed by this, leaves the animation's end
  // in place.
  RunLoop::main().postDelayed(
      kCancelAnimation,
      [this, alive = anchor_.ref()] {
        if (!alive) return;
        platform::foundation::logLine("onAnimationEnd");
        isCancellingRecording = false;
      },
      &isCancellingRecording);
}

// isRecording is cleared before the note is checked, so the record view goes even when the
// recorder yields no note. The recorder is told sent() only after the engine has taken the note.
void ChatScreenModel::finishRecording() {
  RunLoop::main().cancelDelayed(this);
  auto note = recorder_.finish(recorder_.currentTime());
  isRecording = false;
  if (!note) return;
  engine_.sendVoiceNote(std::move(*note), chatRowDateText(platform::foundation::Date::now()));
  recorder_.sent();
  if (afterDinerMessage) afterDinerMessage();
  scrollToEnd();
  changed();
}

void ChatScreenModel::askResend(const MessageRow& row) {
  resendRow_ = row;
  asksResend = true;
}

// Sends the same shared row again, so no second row is added here. Its content picks the kind: 2
// for audio, 1 for a picture with bytes, 0 for text. A resendHook replaces all of this, including
// clearing isFailed. The row is forgotten afterwards, so a repeated call does nothing.
void ChatScreenModel::resend() {
  if (!resendRow_) return;
  if (resendHook) {
    resendHook(resendRow_);
  } else {
    resendRow_->isFailed = false;
    if (resendRow_->audioFile)
      engine_.send(resendRow_, "", resendRow_->audioFile, 2);
    else if (resendRow_->imgMessage && resendRow_->imgMessage->source.bytes)
      engine_.send(resendRow_, "", *resendRow_->imgMessage->source.bytes, 1);
    else
      engine_.send(resendRow_, resendRow_->strMessage, std::nullopt, 0);
  }
  resendRow_.reset();
  changed();
}

}  // namespace yumbora
