#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "AppRestoration.h"
#include "service/Service.h"
#include "tests/support/SeededServiceData.h"

namespace standin::testing {

// A temporary data folder, removed afterwards.
class TempFolder {
public:
  TempFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("yumbora-service-test-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

// An answer as the app would see it after restoration.
struct Reply {
  int status = 0;
  std::string raw;                  // the body on the wire
  std::optional<std::string> body;  // restored (200) or as sent
  Json json;                        // parsed body, discarded when it does not parse
  httplib::Headers headers;

  std::string header(const std::string& name) const {
    auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
  }
  std::string message() const {
    return json.is_object() && json.contains("message") && json["message"].is_string()
               ? json["message"].get<std::string>()
               : std::string();
  }
};

class ServiceTest : public ::testing::Test {
protected:
  ServiceOptions options() {
    ServiceOptions o;
    o.dataDir = data.path();
    o.testMode = true;
    o.passwordIterations = 1000;  // the production work factor costs most of a second per hash
    o.clock = [this] { return now; };
    return o;
  }

  void startService(ServiceOptions o) {
    yumbora::testing::SeededServiceData::copyInto(o);
    service = std::make_unique<Service>(std::move(o));
    service->start();
    client = std::make_unique<httplib::Client>("127.0.0.1", service->port());
    // A sign-in hashes at the production work factor: on a small, busy machine under the sanitizers that can
    // take longer than the client library's five-second default, and a slow answer is not a failed one.
    client->set_read_timeout(60, 0);
  }
  void startService() { startService(options()); }

  // The one-time code of the last message sent to a customer on a channel ("email", "phone").
  std::string lastCode(std::int64_t customer, const std::string& channel) {
    auto message = service->outbox().last(customer, channel);
    if (!message) return {};
    return message->text.substr(message->text.size() - 6);
  }

  void restartService() {
    service.reset();
    startService();
  }

  static Reply toReply(const httplib::Result& result) {
    Reply reply;
    if (!result) return reply;
    reply.status = result->status;
    reply.raw = result->body;
    reply.headers = result->headers;
    reply.body = result->status == 200 ? restore(result->body) : std::optional<std::string>(result->body);
    if (reply.body) reply.json = Json::parse(*reply.body, nullptr, false);
    return reply;
  }

  httplib::Headers sessionHeaders() const {
    httplib::Headers headers{{"package-name", "com.yumbora"}, {"device-type", "iOS"}};
    if (!token.empty()) headers.emplace("x-token", token);
    if (!refreshToken.empty()) headers.emplace("x-refresh-token", refreshToken);
    return headers;
  }

  void keepTokens(const Reply& reply) {
    if (!reply.header("x-token").empty()) token = reply.header("x-token");
    if (!reply.header("x-refresh-token").empty()) refreshToken = reply.header("x-refresh-token");
  }

  Reply get(const std::string& path, const httplib::Params& query = {}) {
    auto reply = toReply(client->Get(path, query, sessionHeaders()));
    keepTokens(reply);
    return reply;
  }
  Reply postForm(const std::string& path, const std::string& body) {
    auto reply = toReply(client->Post(path, sessionHeaders(), body, "application/x-www-form-urlencoded"));
    keepTokens(reply);
    return reply;
  }
  Reply postForm(const std::string& path, const httplib::Params& params) {
    auto reply = toReply(client->Post(path, sessionHeaders(), params));
    keepTokens(reply);
    return reply;
  }

  static std::string api(const std::string& path) { return std::string(yumbora::config::apiPath()) + path; }

  // Whether a fresh client still gets the site settings within five seconds.
  bool stillServes() {
    httplib::Client fresh("127.0.0.1", service->port());
    fresh.set_read_timeout(5, 0);
    auto result = fresh.Get(api("site-settings/"));
    return result && result->status == 200;
  }

  // Signs in as the demo diner of the seed; with `deviceId`, on that device, which then gets the diner's pushes.
  Reply signIn(const std::string& username = "diner@yumbora.test", const std::string& password = "demo-diner-1",
               const std::string& deviceId = "") {
    return postForm(api("users/login/"), httplib::Params{{"username", username},
                                                         {"password", password},
                                                         {"device_name", "iOS"},
                                                         {"device_id", deviceId},
                                                         {"role_id", "5"}});
  }

  TempFolder data;
  std::int64_t now = 1'800'000'000;
  std::unique_ptr<Service> service;
  std::unique_ptr<httplib::Client> client;
  std::string token;
  std::string refreshToken;
};

}  // namespace standin::testing
