#pragma once

// The body both chat screens share: a header with the back button, the rows drawn by their kind and author,
// and the input bar with the growing text field, the attachment picker's button and the record control with its
// strip (the record button stands in for send while nothing is typed).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "chat/ChatScreenModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/core/AnyView.h"

namespace yumbora {

struct ChatConversationOptions {
  std::string title;
  std::string identifier;       // of the whole screen
  std::string otherPartyImage;  // the restaurant's picture by its rows; empty: the placeholder
  // The author's picture by each row (the order-help chat); the support chat's rows have none.
  bool showsAuthorPictures = true;
  std::function<void()> back;
  // Asked for every row with its index: the rows this screen draws itself (the support chat's texts and boards);
  // none, or no function: the shared cells.
  std::function<std::optional<platform::ui::AnyView>(const MessageRow&, std::size_t index)> ownRow;
  bool showsInput = true;
  std::string placeholder = "Type a message";
};

platform::ui::AnyView chatConversation(const std::shared_ptr<ChatScreenModel>& model,
                                       const ChatConversationOptions& options);

// What both chat screens do as they come and go: while shown they are the screen on top named `screenName` and
// poll; leaving stops the voice note playing; a chat push shown meanwhile that `isAboutThisChat` (given the push's
// object of "type", "order_id" and "restaurant_id") fetches at once. `owner` holds the conversation the model works on
// and is kept for as long as these events may come.
platform::ui::AnyView chatScreenLifecycle(platform::ui::AnyView screen, std::shared_ptr<void> owner,
                                          const std::shared_ptr<ChatScreenModel>& model, std::string screenName,
                                          std::function<bool(const platform::foundation::Json& push)> isAboutThisChat);

// A message's bubble: the app's colour for the diner's, light grey for the other party's.
platform::ui::AnyView chatBubble(platform::ui::AnyView content, bool mine);

// The width beside a row of the diner kept for the re-send marker: room for the marker while sending failed, a
// small gap otherwise.
double chatFailedMarkWidth(bool failed);
// That room: while sending failed, a button filling it with the marker in its middle, which asks to re-send the row;
// otherwise an empty gap.
platform::ui::AnyView failedMarkRoom(const std::shared_ptr<ChatScreenModel>& model, const MessageRow& row,
                                     std::size_t index);

// One row: text, picture or voice note, the diner's on the right, the other party's on the left, each by its
// author's picture when `authorPictures` (the diner's is the signed-in user's, `ownImage`); a failed row of the
// diner carries the re-send marker.
struct ChatViewCell : platform::ui::View<ChatViewCell> {
  std::shared_ptr<ChatScreenModel> model;
  MessageRow row;
  std::size_t index = 0;
  std::string otherPartyImage;
  std::string ownImage;
  bool authorPictures = true;

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
