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

}  // namespace yumbora
