/*
 * Serves test pictures and queues promotion pushes that point at them, so a device's picture
 * handling can be tried against good, absent, slow, oversized and mislabelled images. The POST
 * route checks the requested kind, builds a payload whose image URL leads back to the GET route,
 * and hands it to the push channel for one token or all of them. The picture is fetched only when
 * a reader of the push follows that URL.
 */
#include "service/PushPictures.h"

#include <httplib.h>

#include <array>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "service/JsonBody.h"

namespace standin {

namespace {

// The kinds the POST route accepts. The GET route picks its answer by its own branches, so a new
// kind needs a change in both places.
constexpr std::array<const char*, 5> kPictureKinds{"png", "missing", "slow", "oversize", "not-image"};
constexpr std::size_t kOversizeBytes = 11 * 1024 * 1024;
constexpr std::chrono::seconds kSlowHold{45};
constexpr const char* kTestPicture = "restaurant-1-logo.png";

void writeJsonAnswer(httplib::Response& response, int status, const Json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

// A file that cannot be opened gives an empty string, which the "png" branch turns into a 404.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

bool isPictureKind(const std::string& kind) {
  for (const char* known : kPictureKinds)
    if (kind == known) return true;
  return false;
}

}  // namespace

// Works on its own copy of the payload. "aps" is created when absent and keeps its other members,
// while "fcm_options" is replaced whole; a payload that is not an object comes back unchanged.
Json withPushPicture(Json payload, const std::string& imageUrl) {
  if (!payload.is_object()) return payload;
  payload["aps"]["mutable-content"] = 1;
  payload["fcm_options"] = Json{{"image", imageUrl}};
  return payload;
}

// The POST handler keeps a reference to `pushes`, so the channel must outlive the server's
// handling of requests.
void installPushPictureServices(httplib::Server& server, PushChannel& pushes, std::function<std::string()> baseUrl,
                                std::filesystem::path mediaDir, bool testMode) {
  if (!testMode) return;
  server.Get(
      R"(/test-mode/pictures/([a-z-]+))", [mediaDir](const httplib::Request& request, httplib::Response& response) {
        const std::string kind = request.matches[1];
        if (kind == "png") {
          auto bytes = fileText(mediaDir / kTestPicture);
          if (bytes.empty()) return writeJsonAnswer(response, 404, Json{{"message", "Not found."}});
          response.set_content(bytes, "image/png");
        } else if (kind == "not-image") {
          response.set_content("This is a page of text, not a picture.", "image/png");
        } else if (kind == "oversize") {
          std::string bytes(kOversizeBytes, '\0');
          // Overwrites the first eight zero bytes with the PNG signature, leaving the size at 11 *
          // 1024 * 1024 = 11,534,336 bytes.
          bytes.replace(0, 8, "\x89PNG\r\n\x1a\n", 8);
          response.set_content(std::move(bytes), "image/png");
        } else if (kind == "slow") {
          // Answers long after any reader's deadline (or after "seconds", at most a minute).
          auto hold = kSlowHold;
          // At most two digits reach stoi, so it can neither throw nor overflow: "7" holds for 7
          // seconds, while "100" or "-5" keeps the default 45.
          if (auto seconds = request.get_param_value("seconds");
              !seconds.empty() && seconds.size() <= 2 && seconds.find_first_not_of("0123456789") == std::string::npos)
            hold = std::chrono::seconds(std::stoi(seconds));
          std::this_thread::sleep_for(hold);
          response.set_content(fileText(mediaDir / kTestPicture), "image/png");
        } else {
          // "missing" ends here on purpose, along with any unknown kind.
          writeJsonAnswer(response, 404, Json{{"message", "Not found."}});
        }
      });
  server.Post(
      "/test-mode/push/picture", [&pushes, baseUrl](const httplib::Request& request, httplib::Response& response) {
        auto body = parseJsonBody(request.body);
        if (!body || !body->is_object() || !body->contains("picture") || !(*body)["picture"].is_string() ||
            !isPictureKind((*body)["picture"].get<std::string>()))
          return writeJsonAnswer(response, 400,
                                 Json{{"message",
                                       "A picture push needs a \"picture\": png, missing, slow, oversize or "
                                       "not-image."}});
        auto kind = (*body)["picture"].get<std::string>();
        // "data" is JSON dumped to text, so it travels as a string and not as a nested object.
        Json payload{{"aps",
                      {{"alert", {{"title", "Weekend treat"}, {"body", "20% off your next order this weekend."}}},
                       {"sound", "default"}}},
                     {"data", Json{{"type", "promotion"}}.dump()}};
        // `baseUrl` is called on each request, as the address may not be known when the routes are
        // installed.
        payload = withPushPicture(std::move(payload), baseUrl() + "/test-mode/pictures/" + kind);
        std::vector<std::string> targets;
        if (body->contains("token") && (*body)["token"].is_string())
          targets.push_back((*body)["token"].get<std::string>());
        else
          targets = pushes.tokens();
        Json sent = Json::array();
        // An unregistered token yields no id and is skipped, so the answer can be 200 with an
        // empty "sent" list.
        for (const auto& token : targets)
          if (auto id = pushes.send(token, payload)) sent.push_back(*id);
        writeJsonAnswer(response, 200, Json{{"sent", sent}});
      });
}

}  // namespace standin
