/*
 * Keeps one conversation's rows in step with the service, merging fetched messages and the
 * device's own sends into one list. appear starts a fetch, and handleFetch adds the unseen
 * messages and schedules the next fetch, so polling is a chain of single delayed calls. A send's
 * row is already in the list when its request leaves, and handleSend later updates that same
 * shared row. Both paths record ids in shownIds_, which settles the race between a fetch and a
 * send's answer. The callbacks check an anchor reference and do nothing once the engine is gone.
 */
#include "chat/ChatEngine.h"

#include <algorithm>
#include <chrono>

#include "chat/ChatDates.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

using platform::foundation::Json;

namespace {

bool isPng(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::uint8_t magic[] = {0x89, 'P', 'N', 'G'};
  // The size is checked first so that the comparison can't read past the end of a shorter buffer.
  return bytes.size() >= 4 && std::equal(std::begin(magic), std::end(magic), bytes.begin());
}

// A stored message from an answer object: it needs a non-zero id to stand for a stored message.
std::optional<ChatMessageModel> storedMessage(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  try {
    auto message = decodeRecord<ChatMessageModel>(value);
    if (message.id == 0) return std::nullopt;
    return message;
  } catch (const std::exception&) {
    // An answer that can't be decoded counts as no stored message, so handleSend marks the row
    // failed.
    return std::nullopt;
  }
}

void fill(MessagesCellData& row, const ChatMessageModel& message, ChatRowDates& dates) {
  // For an attachment strMessage holds a URL rather than text, so isAttach tells how to read it.
  row.strMessage = message.isAttach != 0 ? message.imageURL : message.message;
  row.isAdmin = message.admin;
  row.isAttach = message.isAttach;
  row.date = dates.text(message.created);
  row.serviceId = message.id;
  // Clears the mark that an earlier failed attempt left on a row sent again.
  row.isFailed = false;
}

}  // namespace

ChatEngine::ChatEngine(ChatEngineOptions options, std::shared_ptr<ChatTransport> transport)
    : options_(std::move(options)), transport_(std::move(transport)) {}

ChatEngine::~ChatEngine() { platform::foundation::RunLoop::main().cancelDelayed(this); }

MessageRow ChatEngine::rowFor(const ChatMessageModel& message) {
  ChatRowDates dates;
  return rowFor(message, dates);
}

MessageRow ChatEngine::rowFor(const ChatMessageModel& message, ChatRowDates& dates) {
  auto row = std::make_shared<MessagesCellData>();
  fill(*row, message, dates);
  return row;
}

std::optional<std::int64_t> ChatEngine::customer() const {
  return options_.customerId ? options_.customerId() : StoredValues::customerId();
}

bool ChatEngine::sessionLive() const {
  return options_.sessionIsLive ? options_.sessionIsLive()
                                : platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin);
}

std::int64_t ChatEngine::now() const {
  if (options_.unixSeconds) return options_.unixSeconds();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void ChatEngine::appear() {
  shown_ = true;
  if (!loaded_) {
    // Set when the first load is asked for, so firstLoad is passed as true once per engine.
    loaded_ = true;
    fetch(true);
  } else {
    fetch(false);
  }
}

void ChatEngine::disappear() {
  shown_ = false;
  stopPolling();
}

void ChatEngine::stopPolling() {
  // Cancels by owner: postBeat was given this as its last argument. A request already on its way
  // is not affected.
  platform::foundation::RunLoop::main().cancelDelayed(this);
  pollPending_ = false;
}

void ChatEngine::fetchNow() {
  stopPolling();
  fetch(false);
}

void ChatEngine::schedulePoll() {
  // Replaces a waiting poll, so at most one is pending.
  stopPolling();
  if (!options_.pollInterval || !shown_ || !sessionLive()) return;
  pollPending_ = true;
  auto alive = anchor_.ref();
  // A beat: polling goes on for as long as the chat is shown, it is no step the app has still to take.
  platform::foundation::RunLoop::main().postBeat(
      *options_.pollInterval,
      [this, alive] {
        if (!alive) return;
        pollPending_ = false;
        fetch(false);
      },
      this);
}

void ChatEngine::fetch(bool firstLoad) {
  // The running fetch's answer calls schedulePoll itself, so returning here doesn't break the
  // chain.
  if (fetchInFlight_) return;
  if (!sessionLive()) return;
  // isSendApiRunning counts only sends that carry bytes; a text send doesn't hold a fetch back,
  // and handleSend sorts out the race that allows. The fetch is put off through schedulePoll
  // rather than dropped.
  if (isSendApiRunning() || (heldBack_ && heldBack_())) {
    schedulePoll();
    return;
  }
  ChatRequest request{"GET", options_.endpoint, options_.conversation, std::nullopt};
  request.parameters[options_.callerKey] = customer().value_or(0);
  request.parameters["nopaginate"] = "1";
  // Left out until a message with an id has been fetched. After ids 40 and 42, the next request
  // carries 42.
  if (lastId_ != 0) request.parameters["last_id"] = lastId_;
  fetchInFlight_ = true;
  auto alive = anchor_.ref();
  transport_->fetch(std::move(request), [this, alive, firstLoad](std::vector<FetchedMessage> messages) {
    if (!alive) return;
    handleFetch(std::move(messages), firstLoad);
  });
}

void ChatEngine::handleFetch(std::vector<FetchedMessage> messages, bool firstLoad) {
  // Cleared before the event below, so a fetched handler that calls fetchNow gets its request out.
  fetchInFlight_ = false;
  std::size_t added = 0;
  for (auto& [message, row] : messages) {
    // The last id only moves on; an empty answer keeps it.
    lastId_ = std::max(lastId_, message.id);
    // Messages with id 0 can't be told apart and are added without this check. With 7 already
    // shown, an answer of 7 and 8 adds only 8.
    if (message.id != 0 && !shownIds_.insert(message.id).second) continue;
    // Copied here before the move below; both lists then point to the same row object.
    newRows_.push_back(row);
    rows_.push_back(std::move(row));
    ++added;
  }
  if (events_.fetched) events_.fetched(firstLoad, added);
  schedulePoll();
}

MessageRow ChatEngine::sendText(const std::string& text, const std::string& date) {
  auto row = std::make_shared<MessagesCellData>();
  row->strMessage = text;
  row->date = date;
  rows_.push_back(row);
  send(row, text, std::nullopt, 0);
  return row;
}

MessageRow ChatEngine::sendImage(std::vector<std::uint8_t> pictureBytes, platform::ui::uikit::Image picture,
                                 const std::string& date) {
  auto row = std::make_shared<MessagesCellData>();
  row->imgMessage = std::move(picture);
  row->isAttach = 1;
  row->date = date;
  rows_.push_back(row);
  send(row, "", std::move(pictureBytes), 1);
  return row;
}

MessageRow ChatEngine::sendVoiceNote(std::vector<std::uint8_t> m4aBytes, const std::string& date) {
  auto row = std::make_shared<MessagesCellData>();
  row->isAttach = 2;
  // The row gets its own copy, because the bytes are moved into the send below.
  row->audioFile = m4aBytes;
  row->date = date;
  rows_.push_back(row);
  send(row, "", std::move(m4aBytes), 2);
  return row;
}

void ChatEngine::send(const MessageRow& row, const std::string& text, std::optional<std::vector<std::uint8_t>> bytes,
                      std::int64_t kind) {
  ChatRequest request{"POST", options_.endpoint, options_.conversation, std::nullopt};
  request.parameters[options_.callerKey] = std::to_string(customer().value_or(0));
  request.parameters["message"] = text;
  if (orderId_) request.parameters["order_id"] = std::to_string(*orderId_);
  if (kind != 0 || options_.sendsTextKind) request.parameters["is_attach"] = std::to_string(kind);
  request.parameters["admin"] = "0";
  const bool upload = bytes.has_value();
  if (bytes) {
    // The name tells the bytes' type: a PNG picture, a JPEG one, AAC in MP4.
    auto stamp = std::to_string(now());
    std::string name = kind == 1 ? "image" + stamp + (isPng(*bytes) ? ".png" : ".jpeg") : "audio" + stamp + ".m4a";
    // The upload takes a copy; the original goes into the callback, so handleSend can give it back
    // to a voice row.
    request.upload = ChatUpload{std::move(name), *bytes};
    // Paired with the decrement in handleSend, so fetches wait until every upload is answered,
    // whether it succeeded or failed.
    ++uploadsRunning_;
  }
  auto alive = anchor_.ref();
  transport_->send(std::move(request),
                   [this, alive, row, kind, bytes = std::move(bytes), upload](std::optional<Json> answer) mutable {
                     if (!alive) return;
                     handleSend(row, std::move(answer), kind, std::move(bytes), upload);
                   });
}

void ChatEngine::handleSend(const MessageRow& row, std::optional<Json> answer, std::int64_t kind,
                            std::optional<std::vector<std::uint8_t>> bytes, bool upload) {
  if (upload) --uploadsRunning_;
  auto message = answer ? storedMessage(*answer) : std::nullopt;
  auto at = std::find(rows_.begin(), rows_.end(), row);
  if (!message) {
    // Only the mark changes: the row keeps its place and contents and can be sent again.
    row->isFailed = true;
  } else {
    // The insert does two jobs: it records the id so that a later fetch skips the message, which
    // can still come because a send doesn't move lastId_, and its false result tells that the id
    // was already known. If the diner's own row has left the list, the fetched copy stays.
    if (!shownIds_.insert(message->id).second && at != rows_.end()) {
      // A fetch that raced the answer already shows the stored message: the diner's row keeps its place (rows
      // added since, a board among them, stay below it) and the fetched copy goes.
      auto fetched = std::find_if(rows_.begin(), rows_.end(), [&](const MessageRow& other) {
        return other != row && other->serviceId == message->id;
      });
      // Passes a copy of the pointer, since removeRow shifts the elements of rows_ while still
      // comparing against its argument.
      if (fetched != rows_.end()) removeRow(MessageRow(*fetched));
    }
    ChatRowDates dates;
    fill(*row, *message, dates);
    // strMessage now holds the stored picture's URL, so the local picture is let go.
    row->imgMessage.reset();
    if (kind == 2 && bytes) row->audioFile = std::move(bytes);
  }
  if (events_.sendFinished) events_.sendFinished(row);
}

void ChatEngine::appendLocalRow(MessageRow row) { rows_.push_back(std::move(row)); }

void ChatEngine::removeRow(const MessageRow& row) {
  // Compares pointers, not contents, so another row with the same text stays. Both lists are
  // cleaned, or the row would still count among the new ones.
  rows_.erase(std::remove(rows_.begin(), rows_.end(), row), rows_.end());
  newRows_.erase(std::remove(newRows_.begin(), newRows_.end(), row), newRows_.end());
}

}  // namespace yumbora
