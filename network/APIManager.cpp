/*
 * Builds an upload request, sends it through InFlightReads and passes on the parsed answer.
 * sendUpload puts the parameters in the query for a GET, and otherwise in a form or multipart
 * body. It then either calls refused before returning, when the file lists or the URL cannot be
 * used, or leaves the answer to answered on the session's callback queue. uploadMultipart wraps it
 * and finishes an answer on the main queue.
 */
#include "network/APIManager.h"

#include "platform/foundation/Bundle.h"

namespace yumbora {

using platform::foundation::Json;
using platform::net::URLRequest;

namespace {

// The three parallel lists of an upload, or nothing when one is missing, of
// another kind, or shorter than "keys".
struct UploadFiles {
  std::vector<std::string> keys;
  std::vector<std::string> names;
  std::vector<Bytes> files;
};

std::optional<UploadFiles> uploadFiles(const Json& multipart) {
  if (!multipart.is_object()) return std::nullopt;
  auto keys = multipart.find("keys");
  auto names = multipart.find("names");
  auto files = multipart.find("files");
  if (keys == multipart.end() || names == multipart.end() || files == multipart.end()) return std::nullopt;
  if (!keys->is_array() || !names->is_array() || !files->is_array()) return std::nullopt;
  UploadFiles out;
  for (const auto& key : *keys) {
    if (!key.is_string()) return std::nullopt;
    out.keys.push_back(key.get<std::string>());
  }
  for (const auto& name : *names) {
    if (!name.is_string()) return std::nullopt;
    out.names.push_back(name.get<std::string>());
  }
  for (const auto& file : *files) {
    // A file has to be a binary JSON value; a single one given as text refuses the whole upload.
    if (!file.is_binary()) return std::nullopt;
    out.files.emplace_back(file.get_binary().begin(), file.get_binary().end());
  }
  // The keys set the count. Two keys with three names and three files pass, and the third name and
  // file go unused; two keys with one file give nothing. Three empty lists pass too.
  if (out.names.size() < out.keys.size() || out.files.size() < out.keys.size()) return std::nullopt;
  return out;
}

}  // namespace

void APIManager::sendUpload(const Json& parameters, const std::optional<Json>& multipart, std::string_view url,
                            const std::optional<std::vector<std::string>>& pathComponents, std::string_view method,
                            std::function<void(UploadAnswer)> answered,
                            const std::function<void(std::string)>& refused) const {
  const std::string query = encodedParameterList(parameters);
  std::string text = appendPathComponents(url, pathComponents.value_or(std::vector<std::string>{}), true);

  std::optional<Bytes> body;
  if (method == "GET") {
    if (!query.empty()) {
      text += '?';
      text += query;
    }
  } else if (!multipart) {
    body = Bytes(query.begin(), query.end());
  } else {
    auto files = uploadFiles(*multipart);
    if (!files) {
      refused(std::string(FailureMessage::invalidUpload));
      return;
    }
    Bytes bytes;
    if (parameters.is_object()) {
      for (auto& [name, value] : parameters.items()) {
        auto part = yumbora::multipartFieldPart(value, name, boundary);
        bytes.insert(bytes.end(), part.begin(), part.end());
      }
    }
    for (std::size_t i = 0; i < files->keys.size(); ++i) {
      auto part = yumbora::multipartFilePart(files->keys[i], files->names[i], yumbora::mimeTypeForPath(files->names[i]),
                                             files->files[i], boundary);
      bytes.insert(bytes.end(), part.begin(), part.end());
    }
    // The closing line ends the multipart body, so it has to follow the last part.
    auto closing = multipartClosingLine(boundary);
    bytes.insert(bytes.end(), closing.begin(), closing.end());
    body = std::move(bytes);
  }

  auto resolved = usableURL(text);
  if (!resolved) {
    refused(std::string(FailureMessage::invalidURL));
    return;
  }
  URLRequest request(*resolved, platform::net::CachePolicy::useProtocolCachePolicy, 60);
  // Taken before the body is moved into the request, since afterwards the local bytes can no
  // longer be relied on for Content-Length.
  const std::size_t length = body ? body->size() : 0;
  if (method != "GET") request.setHTTPBody(std::move(body));
  request.setHTTPMethod(std::string(method));
  if (multipart && method != "GET") {
    // The boundary has to be the one written between the parts above, or the receiver cannot split
    // the body.
    request.setValue("multipart/form-data; boundary=" + boundary, "Content-Type");
    request.setValue(std::to_string(length), "Content-Length");
  } else {
    request.setValue("application/x-www-form-urlencoded", "Content-Type");
  }
  setCommonHeaders(request, platform::foundation::Bundle::main().identifier(), true);
  // Zero leaves the session's own idle time-out in force.
  request.setTimeoutInterval(0);

  // Restored and parsed where it arrives, on the URL session's callback queue, away from the main one.
  InFlightReads::shared().send(std::move(request),
                               [answered = std::move(answered)](std::optional<platform::net::Bytes> body,
                                                                std::optional<platform::net::HTTPURLResponse> response,
                                                                std::optional<platform::net::URLError> error) {
                                 answered(readUploadAnswer(std::move(body), response, error));
                               });
}

void APIManager::uploadMultipart(const Json& parameters, const std::optional<Json>& multipart, std::string_view url,
                                 const std::optional<std::vector<std::string>>& pathComponents, std::string_view method,
                                 UploadCompletion completion) const {
  // Both callbacks need the one completion, and std::function accepts only copyable callables, so
  // they share it through a pointer. A refused upload never reaches the first callback.
  auto shared = std::make_shared<UploadCompletion>(std::move(completion));
  sendUpload(
      parameters, multipart, url, pathComponents, method,
      [shared](UploadAnswer answer) {
        // Only an answer takes this hop to the main queue; a refusal runs the completion directly
        // on the caller's thread, before uploadMultipart returns.
        platform::foundation::DispatchQueue::main().async(
            [answer = std::move(answer), shared]() mutable { finishUploadAnswer(std::move(answer), *shared); });
      },
      [shared](std::string failure) { (*shared)(std::move(failure), std::nullopt); });
}

}  // namespace yumbora
