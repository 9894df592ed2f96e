#include "chat/ChatTransport.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"

namespace yumbora {

void ServiceChatTransport::send(ChatRequest request, ChatAnswerHandler done) {
  using platform::foundation::Json;
  std::optional<Json> multipart;
  if (request.upload) {
    multipart = Json{{"keys", Json::array({"attach"})},
                     {"names", Json::array({request.upload->fileName})},
                     {"files", Json::array({Json::binary(std::move(request.upload->bytes))})}};
  }
  APIManager().uploadMultipart(
      request.parameters, multipart, AppConstants::apiBase() + request.endpoint, std::nullopt, request.method,
      [done = std::move(done)](std::string, std::optional<Json> json) { done(std::move(json)); });
}

void ServiceChatTransport::fetch(ChatRequest request, ChatFetchHandler done) {
  APIManager().uploadMultipartReading<std::vector<FetchedMessage>>(
      request.parameters, std::nullopt, AppConstants::apiBase() + request.endpoint, std::nullopt, request.method,
      readFetchedMessages, [done = std::move(done)](std::string, std::optional<std::vector<FetchedMessage>> messages) {
        done(messages ? std::move(*messages) : std::vector<FetchedMessage>{});
      });
}

}  // namespace yumbora
