/*
 * Turns the answer to a chat fetch into messages paired with their display rows, an empty list
 * standing for a failure.
 */
#include "chat/ChatTransport.h"

#include "chat/ChatEngine.h"

namespace yumbora {

using platform::foundation::Json;

// Built on the virtual send, so a transport that implements only send can fetch too.
void ChatTransport::fetch(ChatRequest request, ChatFetchHandler done) {
  send(std::move(request), [done = std::move(done)](std::optional<Json> answer) {
    done(answer ? readFetchedMessages(*answer) : std::vector<FetchedMessage>{});
  });
}

std::vector<FetchedMessage> readFetchedMessages(const Json& answer) {
  std::vector<FetchedMessage> fetched;
  if (!answer.is_array()) return fetched;
  std::vector<ChatMessageModel> messages;
  try {
    messages = decodeRecord<std::vector<ChatMessageModel>>(answer);
  } catch (const std::exception&) {
    // A decoding error drops the whole answer, not one message.
    return fetched;
  }
  ChatRowDates dates;
  fetched.reserve(messages.size());
  for (auto& message : messages) {
    // The row must be made first, as the next line moves the message away.
    MessageRow row = ChatEngine::rowFor(message, dates);
    fetched.push_back({std::move(message), std::move(row)});
  }
  return fetched;
}

}  // namespace yumbora
