#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/BuildConfig.h"
#include "models/LargeAnswers.h"
#include "models/LazyRecordList.h"
#include "network/AnswerFillerRuns.h"
#include "network/DecodeModel.h"
#include "network/FailureMessages.h"
#include "network/HTTPMethod.h"
#include "network/InFlightReads.h"
#include "network/Multipart.h"
#include "network/NetworkManager.h"
#include "network/RequestBuilding.h"
#include "network/ResponseHandler.h"
#include "network/SessionExpiry.h"
#include "network/UntypedResponseHandler.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/OnceFunction.h"
#include "platform/net/URLSession.h"

namespace yumbora {

// The one client of the service API. Make a fresh instance for each call.
class APIManager {
public:
  // Called exactly once per request: a message (empty on success), the decoded
  // record and the parsed JSON. Success is told by the record's presence. The
  // large answers' records (models/LargeAnswers.h) are decoded straight from
  // the fast parser and come without the parsed JSON.
  template <class T>
  using Completion = platform::foundation::OnceFunction<void(std::string message, std::optional<T> record,
                                                             std::optional<platform::foundation::Json> json)>;

  const std::string boundary{kMultipartBoundary};

  // Sends one request and decodes a T (a record, a shared reference record or
  // a list) from the answer, or from its "data" member. Refused with
  // "No Internet" while the path is not satisfied and with "Invalid URL" when
  // no URL can be made; both complete before this returns. Every other outcome
  // completes on the URL session's callback queue, except an HTTP 401 and
  // other error statuses, which complete on the main queue. A read identical
  // to one in flight joins it (InFlightReads) and completes with its answer.
  template <class T>
  void requestBuilder(const platform::foundation::Json& parameters,
                      const std::optional<std::vector<platform::foundation::Json>>& files,
                      const std::vector<std::string>& pathComponents, std::string_view url, HTTPMethod method,
                      BodyType bodyType, bool decodeFromData, Completion<T> completion) const;

  // Sends a query, a form body or (with `multipart`: "keys", "names" and
  // "files" as parallel lists) a multipart body, and completes on the main
  // queue with a message and the JSON (see finishUploadAnswer); the answer is
  // restored and parsed before, on the URL session's callback queue.
  void uploadMultipart(const platform::foundation::Json& parameters,
                       const std::optional<platform::foundation::Json>& multipart, std::string_view url,
                       const std::optional<std::vector<std::string>>& pathComponents, std::string_view method,
                       UploadCompletion completion) const;

  // As uploadMultipart, and a 200 answer that parsed is first read by `read` on the URL session's callback queue,
  // away from the main queue (a long answer made into records there): the completion, on the main queue, has
  // what it made in place of the JSON.
  template <class T>
  void uploadMultipartReading(const platform::foundation::Json& parameters,
                              const std::optional<platform::foundation::Json>& multipart, std::string_view url,
                              const std::optional<std::vector<std::string>>& pathComponents, std::string_view method,
                              std::function<T(const platform::foundation::Json&)> read,
                              std::function<void(std::string message, std::optional<T> read)> completion) const;

  template <class T>
  static void responseHandler(std::optional<platform::net::Bytes> body,
                              std::optional<platform::net::HTTPURLResponse> response,
                              std::optional<platform::net::URLError> error,
                              const platform::foundation::Json& parameters, const RequestCell& request,
                              Completion<T> completion, bool decodeFromData);

  static std::string unscrambleAnswerText(std::string_view text) { return yumbora::unscrambleAnswerText(text); }
  static const config::AnswerFillerTable& answerFillerRuns() { return config::answerFillerTable(); }

  Bytes multipartFieldPart(const platform::foundation::Json& value, std::string_view name) const {
    return yumbora::multipartFieldPart(value, name, boundary);
  }
  Bytes multipartFilePart(const platform::foundation::Json& fileDescription) const {
    return yumbora::multipartFilePart(fileDescription, boundary);
  }
  static std::string mimeTypeForPath(std::string_view path) { return yumbora::mimeTypeForPath(path); }

private:
  // Builds and sends an upload: `answered` has its answer, restored and parsed, on the URL session's callback
  // queue; `refused`, before this returns, the failure of one that could not be built.
  void sendUpload(const platform::foundation::Json& parameters,
                  const std::optional<platform::foundation::Json>& multipart, std::string_view url,
                  const std::optional<std::vector<std::string>>& pathComponents, std::string_view method,
                  std::function<void(UploadAnswer)> answered, const std::function<void(std::string)>& refused) const;
};

template <class T>
void APIManager::uploadMultipartReading(
    const platform::foundation::Json& parameters, const std::optional<platform::foundation::Json>& multipart,
    std::string_view url, const std::optional<std::vector<std::string>>& pathComponents, std::string_view method,
    std::function<T(const platform::foundation::Json&)> read,
    std::function<void(std::string message, std::optional<T> read)> completion) const {
  auto shared = std::make_shared<std::function<void(std::string, std::optional<T>)>>(std::move(completion));
  sendUpload(
      parameters, multipart, url, pathComponents, method,
      [read = std::move(read), shared](UploadAnswer answer) {
        std::optional<T> made;
        if (answer.json && answer.response && answer.response->statusCode() == 200) {
          made = read(*answer.json);
          // What it was read from is no longer needed; a JSON is still there, so the answer still succeeds.
          answer.json = platform::foundation::Json();
        }
        platform::foundation::DispatchQueue::main().async(
            [answer = std::move(answer), made = std::move(made), shared]() mutable {
              finishUploadAnswer(std::move(answer),
                                 [&made, shared](std::string message, std::optional<platform::foundation::Json> json) {
                                   (*shared)(std::move(message), json ? std::move(made) : std::nullopt);
                                 });
            });
      },
      [shared](std::string failure) { (*shared)(std::move(failure), std::nullopt); });
}

template <class T>
void APIManager::requestBuilder(const platform::foundation::Json& parameters,
                                const std::optional<std::vector<platform::foundation::Json>>& files,
                                const std::vector<std::string>& pathComponents, std::string_view url, HTTPMethod method,
                                BodyType bodyType, bool decodeFromData, Completion<T> completion) const {
  if (!NetworkManager::shared().isSatisfied()) {
    platform::foundation::logLine(FailureMessage::noInternet);
    completion(std::string(FailureMessage::noInternet), std::nullopt, std::nullopt);
    return;
  }
  auto built = buildServiceRequest(parameters, files, pathComponents, url, method, bodyType, boundary);
  if (auto* failure = std::get_if<std::string>(&built)) {
    completion(*failure, std::nullopt, std::nullopt);
    return;
  }
  auto cell = std::make_shared<std::optional<platform::net::URLRequest>>(std::get<platform::net::URLRequest>(built));
  InFlightReads::shared().send(
      **cell, [parameters, cell, completion = std::move(completion), decodeFromData](
                  std::optional<platform::net::Bytes> body, std::optional<platform::net::HTTPURLResponse> response,
                  std::optional<platform::net::URLError> error) mutable {
        responseHandler<T>(std::move(body), std::move(response), std::move(error), parameters, cell,
                           std::move(completion), decodeFromData);
      });
}

template <class T>
void APIManager::responseHandler(std::optional<platform::net::Bytes> body,
                                 std::optional<platform::net::HTTPURLResponse> response,
                                 std::optional<platform::net::URLError> error,
                                 const platform::foundation::Json& parameters, const RequestCell& request,
                                 Completion<T> completion, bool decodeFromData) {
  using Route = TypedAnswer::Route;
  constexpr AnswerParse parse = isLargeAnswer<T> ? AnswerParse::Fast : AnswerParse::Tree;
  TypedAnswer answer = handleTypedAnswer(parameters, request, std::move(body), response, error, decodeFromData, parse);
  switch (answer.route) {
    case Route::Fail:
      completion(std::move(answer.message), std::nullopt, std::nullopt);
      return;
    case Route::DecodeRecord: {
      if (answer.document) {
        std::optional<T> record;
        {
          // The records may keep the parsed answer, to decode their long lists as they are read.
          DocumentKeeping keeping(std::move(answer.document));
          record = decodeModel<T>(answer.record);
        }
        completion(std::string(), std::move(record), std::nullopt);
        return;
      }
      auto record = decodeModel<T>(answer.json);
      completion(std::string(), std::move(record), std::move(answer.json));
      return;
    }
    case Route::SessionExpired:
      platform::foundation::DispatchQueue::main().async([json = std::move(answer.json),
                                                         message = std::move(answer.message),
                                                         completion = std::move(completion)]() mutable {
        sessionExpired(json);
        completion(message, std::nullopt, std::nullopt);
      });
      return;
    case Route::ServiceFailure:
      platform::foundation::DispatchQueue::main().async(
          [json = std::move(answer.json), completion = std::move(completion)]() mutable {
            // The handler is shared with uploads and takes any callable; this one runs once.
            reportFailureMessage(
                json, [&completion](auto&&... values) { completion(std::forward<decltype(values)>(values)...); });
          });
      return;
  }
}

}  // namespace yumbora
