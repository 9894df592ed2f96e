/*
 * Registers the HTTP routes of the push, remote configuration and store lookup services, and tells
 * the front door how long a poll may wait. A poll is handled in two steps: longPoll gives the
 * front door a time limit and a readiness check, and the route handler reads what there is with a
 * zero wait, so the handler itself does not block. The wake callback goes to both services whose
 * polls can wait. The handlers and readiness checks keep a pointer to this object, so it has to
 * outlive them.
 */
#include "service/NeighbourServices.h"

#include <httplib.h>

#include <algorithm>

#include "service/Endpoints.h"
#include "service/JsonBody.h"

namespace standin {

namespace {

constexpr std::size_t kLongestInstallationId = 128;
constexpr std::int64_t kDefaultWaitSeconds = 20;

void writeJson(httplib::Response& response, int status, const Json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& response, int status, const std::string& message) {
  writeJson(response, status, Json{{"message", message}});
}

// Bodies that are valid JSON but not objects, such as [1], count as unreadable, so callers can
// look up members without checking the type again.
std::optional<Json> jsonBody(const httplib::Request& request) {
  auto json = parseJsonBody(request.body);
  if (!json || !json->is_object()) return std::nullopt;
  return json;
}

std::optional<std::string> textMember(const Json& json, const char* key) {
  auto found = json.find(key);
  if (found == json.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// A whole-number query parameter; `fallback` when absent, nothing when malformed.
std::optional<std::int64_t> numberParam(const httplib::Request& request, const char* name, std::int64_t fallback) {
  if (!request.has_param(name)) return fallback;
  return parseId(request.get_param_value(name));
}

// A wait in seconds as sent, kept within the longest before it becomes a duration.
std::chrono::milliseconds waitOf(std::int64_t seconds, std::chrono::seconds longest) {
  // Clamping first matters because the result is in milliseconds: 10^17 seconds times 1000 would
  // overflow 64 bits. Negative waits become 0.
  return std::chrono::seconds(std::clamp<std::int64_t>(seconds, 0, longest.count()));
}

// The query of a request's address, decoded.
httplib::Params queryOf(std::string_view target) {
  httplib::Params params;
  auto mark = target.find('?');
  if (mark != std::string_view::npos) httplib::detail::parse_query_text(std::string(target.substr(mark + 1)), params);
  return params;
}

// Follows the rule of numberParam, so that longPoll and the route handlers agree on which polls
// are malformed.
std::optional<std::int64_t> queryNumber(const httplib::Params& query, const char* name, std::int64_t fallback) {
  auto found = query.find(name);
  if (found == query.end()) return fallback;
  return parseId(found->second);
}

}  // namespace

void NeighbourServices::install(httplib::Server& server, bool testMode, const std::string& pushServerKey) {
  server.Post("/push/v1/send", [this, pushServerKey](const httplib::Request& request, httplib::Response& response) {
    // Checked before the body is parsed, so a caller without the key gets 401 whatever it sends,
    // and not the 404 that marks an unknown token.
    if (request.get_header_value("Authorization") != "Bearer " + pushServerKey)
      return refuse(response, 401, "The push server key is missing or wrong.");
    auto body = jsonBody(request);
    auto token = body ? textMember(*body, "token") : std::nullopt;
    // The order of the tests matters: the body is dereferenced only once a token shows that it was
    // parsed.
    if (!token || !body->contains("payload") || !(*body)["payload"].is_object())
      return refuse(response, 400, "A push needs a \"token\" and a \"payload\" object.");
    auto sent = pushes.send(*token, (*body)["payload"]);
    if (!sent) return refuse(response, 404, "Unknown token.");
    writeJson(response, 200, Json{{"id", *sent}});
  });
  server.Post("/push/v1/register", [this](const httplib::Request& request, httplib::Response& response) {
    auto body = jsonBody(request);
    auto installation = body ? textMember(*body, "installation_id") : std::nullopt;
    if (!installation || installation->empty() || installation->size() > kLongestInstallationId)
      return refuse(response, 400, "A registration needs an \"installation_id\" text.");
    // An unset signedIn counts as not signed in; calling an empty std::function would throw.
    auto registration = pushes.tryRegister(*installation, request.remote_addr, signedIn && signedIn(request));
    // An empty token is how tryRegister reports a refusal, along with the wait to send in
    // Retry-After.
    if (registration.token.empty()) {
      response.set_header("Retry-After", std::to_string(registration.retryAfter.count()));
      return refuse(response, 429, "Too many new registrations; please try again shortly.");
    }
    writeJson(response, 200, Json{{"token", registration.token}});
  });
  server.Get("/push/v1/poll", [this](const httplib::Request& request, httplib::Response& response) {
    auto after = numberParam(request, "after", 0);
    // The wait is checked but not used here: the time limit of the poll comes from longPoll.
    auto wait = numberParam(request, "wait", kDefaultWaitSeconds);
    if (!request.has_param("token") || !after || !wait)
      return refuse(response, 400, "A poll needs a \"token\", and numbers for \"after\" and \"wait\".");
    auto received = pushes.poll(request.get_param_value("token"), *after, std::chrono::milliseconds(0));
    // No value means an unknown token, an empty list means nothing new: 404 against 204.
    if (!received) return refuse(response, 404, "Unknown token.");
    if (received->empty()) {
      response.status = 204;
      return;
    }
    auto list = Json::array();
    for (auto& push : *received) list.push_back(Json{{"id", push.id}, {"payload", push.payload}});
    writeJson(response, 200, Json{{"pushes", list}});
  });
  server.Get("/remote-config/v1/template", [this](const httplib::Request&, httplib::Response& response) {
    writeJson(response, 200, remoteConfig.templateJson());
  });
  server.Get("/remote-config/v1/listen", [this](const httplib::Request& request, httplib::Response& response) {
    auto after = numberParam(request, "after", 0);
    auto wait = numberParam(request, "wait", kDefaultWaitSeconds);
    if (!after || !wait) return refuse(response, 400, "\"after\" and \"wait\" are whole numbers.");
    auto version = remoteConfig.waitForChange(*after, std::chrono::milliseconds(0));
    if (!version) {
      response.status = 204;
      return;
    }
    writeJson(response, 200, Json{{"version", *version}});
  });
  server.Get("/lookup", [this](const httplib::Request& request, httplib::Response& response) {
    response.status = 200;
    response.set_content(storeLookup.answer(request.get_param_value("bundleId")), "application/json");
  });
  // The routes below ask for no key and can push to devices or change what the services answer, so
  // outside test mode they are not registered.
  if (!testMode) return;

  server.Post("/test-mode/push/send", [this](const httplib::Request& request, httplib::Response& response) {
    auto body = jsonBody(request);
    if (!body || !body->contains("payload")) return refuse(response, 400, "A push needs a \"payload\".");
    std::vector<std::string> targets;
    // A token that is present but not text is refused rather than treated as absent, which would
    // send to every device.
    if (body->contains("token")) {
      auto token = textMember(*body, "token");
      if (!token) return refuse(response, 400, "\"token\" is a text.");
      targets.push_back(*token);
    } else {
      targets = pushes.tokens();
    }
    auto sent = Json::array();
    // Tokens that send does not know are passed over, so a broadcast succeeds when at least one
    // push was sent; with three targets and one unknown, two ids are returned.
    for (const auto& token : targets)
      if (auto id = pushes.send(token, (*body)["payload"])) sent.push_back(*id);
    if (sent.empty()) return refuse(response, 404, "No registered device to send to.");
    writeJson(response, 200, Json{{"sent", sent}});
  });
  server.Post("/test-mode/push/rotate", [this](const httplib::Request& request, httplib::Response& response) {
    auto body = jsonBody(request);
    auto token = body ? textMember(*body, "token") : std::nullopt;
    if (!token) return refuse(response, 400, "A rotation needs a \"token\" text.");
    if (!pushes.rotate(*token)) return refuse(response, 404, "Unknown token.");
    response.status = 204;
  });
  server.Get("/test-mode/push/devices", [this](const httplib::Request&, httplib::Response& response) {
    writeJson(response, 200, Json{{"tokens", pushes.tokens()}});
  });
  server.Post("/test-mode/remote-config", [this](const httplib::Request& request, httplib::Response& response) {
    auto body = jsonBody(request);
    if (!body || !body->contains("values") || !(*body)["values"].is_object())
      return refuse(response, 400, "Remote configuration needs a \"values\" object.");
    remoteConfig.setAll((*body)["values"]);
    response.status = 204;
  });
  server.Post("/test-mode/store-lookup", [this](const httplib::Request& request, httplib::Response& response) {
    auto body = jsonBody(request);
    if (!body) return refuse(response, 400, "The store lookup needs a JSON object.");
    // With "raw" present the other members are ignored; a null is handed to setRawAnswer as
    // nullopt.
    if (body->contains("raw")) {
      const auto& raw = (*body)["raw"];
      if (!raw.is_null() && !raw.is_string()) return refuse(response, 400, "\"raw\" is a text or null.");
      storeLookup.setRawAnswer(raw.is_null() ? std::nullopt : std::optional<std::string>(raw.get<std::string>()));
    } else {
      auto bundleId = textMember(*body, "bundleId");
      if (!bundleId || !body->contains("version"))
        return refuse(response, 400, "The store lookup needs a \"bundleId\" and a \"version\".");
      const auto& version = (*body)["version"];
      // A null version takes the bundle id out of the lookup; another JSON value is passed on as
      // it is.
      if (version.is_null())
        storeLookup.remove(*bundleId);
      else
        storeLookup.setVersion(*bundleId, version);
    }
    response.status = 204;
  });
}

std::optional<FrontDoor::LongPoll> NeighbourServices::longPoll(std::string_view method, std::string_view target) {
  if (method != "GET") return std::nullopt;
  // Without a query find gives npos, and substr keeps the whole target.
  auto path = target.substr(0, target.find('?'));
  if (path != "/push/v1/poll" && path != "/remote-config/v1/listen") return std::nullopt;
  auto query = queryOf(target);
  auto after = queryNumber(query, "after", 0);
  auto wait = queryNumber(query, "wait", kDefaultWaitSeconds);
  // A malformed poll is answered (refused) at once.
  if (!after || !wait) return std::nullopt;
  // The readiness checks run after this call has returned, so after and token are captured by
  // value. A listen is ready once the version is past after: with after=4, version 5 ends the wait
  // and 4 does not.
  if (path == "/remote-config/v1/listen")
    return FrontDoor::LongPoll{waitOf(*wait, RemoteConfigService::kLongestWait),
                               [this, after = *after] { return remoteConfig.version() > after; }};
  auto token = query.find("token");
  // There is no wait for a poll without a token, which the route refuses with 400 straight away.
  if (token == query.end()) return std::nullopt;
  return FrontDoor::LongPoll{waitOf(*wait, PushChannel::kLongestWait), [this, token = token->second, after = *after] {
                               return pushes.pollIsReady(token, after);
                             }};
}

void NeighbourServices::setWake(const std::function<void()>& wake) {
  pushes.setListener(wake);
  remoteConfig.setListener(wake);
}

void NeighbourServices::close() {
  pushes.close();
  remoteConfig.close();
}

}  // namespace standin
