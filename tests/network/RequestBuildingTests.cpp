/*
 * Checks the requests that the network layer makes, both as built values and as they arrive at a
 * server. Some tests build a URLRequest without sending it and compare its URL, headers and body;
 * others send through APIManager and read what a loopback server kept. A request that is refused
 * beforehand has completed when the call returns, while the others complete after the main loop
 * has run, so tests wait for the call count to rise. Tokens, the bundle's version and the shared
 * NetworkManager are state outside the request that tests set first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "config/BuildConfig.h"
#include "network/APIManager.h"
#include "network/NetworkManager.h"
#include "network/RequestBuilding.h"
#include "network/SessionTokens.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Url.h"
#include "tests/network/CompletionRecorder.h"
#include "tests/network/RawCaptureServer.h"
#include "tests/network/TestRecord.h"

namespace yumbora::testing {
namespace request_building_tests {

using platform::net::URLRequest;

// A missing body and an empty one both give an empty text here, so a test for a missing body asks
// httpBody() itself.
std::string bodyText(const URLRequest& request) {
  return request.httpBody() ? std::string(request.httpBody()->begin(), request.httpBody()->end()) : std::string();
}

// The default address needs no listener, as the request is built and not sent. std::get throws
// when building gave something other than a request, which fails the test.
URLRequest built(const Json& parameters, HTTPMethod method, BodyType bodyType,
                 const std::optional<std::vector<Json>>& files = std::nullopt,
                 const std::vector<std::string>& components = {}, const std::string& url = "http://127.0.0.1:9/api/") {
  auto result = buildServiceRequest(parameters, files, components, url, method, bodyType, kMultipartBoundary);
  return std::get<URLRequest>(result);
}

std::vector<std::string> headerNames(const URLRequest& request) {
  std::vector<std::string> names;
  for (const auto& [name, value] : request.allHTTPHeaderFields().fields()) names.push_back(name);
  return names;
}

class RequestBuildingTest : public NetworkTest {
protected:
  // The main bundle is shared by the whole process, so a version set by one test would otherwise
  // show up in the next.
  void TearDown() override {
    platform::foundation::Bundle::main().restoreForTesting();
    NetworkTest::TearDown();
  }

  // Does not run the loop, so a caller can tell a completion made during the call from a later
  // one. The APIManager is a temporary that is gone when this returns, so an exchange under way
  // has to live without it.
  std::shared_ptr<TypedResult<TestItem>> send(const Json& parameters, const std::vector<std::string>& components,
                                              const std::string& url, HTTPMethod method, BodyType bodyType,
                                              const std::optional<std::vector<Json>>& files = std::nullopt) {
    auto result = makeTypedResult<TestItem>();
    APIManager().requestBuilder<TestItem>(parameters, files, components, url, method, bodyType, false,
                                          result->completion(result));
    return result;
  }

  // The settle() after the first completion gives a wrong second one time to arrive before the
  // caller looks at the result.
  std::shared_ptr<TypedResult<TestItem>> sendAndWait(const Json& parameters, HTTPMethod method, BodyType bodyType,
                                                     const std::optional<std::vector<Json>>& files = std::nullopt) {
    auto result = send(parameters, {}, server_.url("/api/x/"), method, bodyType, files);
    EXPECT_TRUE(runUntil([&] { return result->calls > 0; }));
    settle();
    return result;
  }

  LoopbackServer server_;
};

// A slash is added only where the URL lacks one: orders and orders/ both give orders/12. Each
// component stays one segment, so the slash, question mark, hash and percent sign in it are
// escaped as %2F, %3F, %23 and %25; left as they are they would begin a new segment, a query, a
// fragment or an escape.
TEST_F(RequestBuildingTest, PathComponentsAreAppendedAsOneSegmentEach) {
  struct Case {
    const char* url;
    std::vector<std::string> components;
    const char* expected;
  };
  const Case cases[] = {
      {"http://h/orders/", {"12"}, "http://h/orders/12"},
      {"http://h/orders", {"12"}, "http://h/orders/12"},
      {"http://h/orders/", {"12", "items"}, "http://h/orders/12/items"},
      {"http://h/orders/", {}, "http://h/orders/"},
      {"", {"12"}, "/12"},
      {"http://h/q/", {"a b/c?d#e%"}, "http://h/q/a%20b%2Fc%3Fd%23e%25"},
  };
  for (const auto& c : cases) EXPECT_EQ(appendPathComponents(c.url, c.components), c.expected) << c.url;
  EXPECT_EQ(appendPathComponents("http://h/chat/", {"a", "b"}, true), "http://h/chat/a/b");
}

TEST_F(RequestBuildingTest, QueryAndFormCarryTheSameTextsEscaped) {
  // Parameters keep the order they are written in, price before flag, and numbers and truth values
  // become plain text. Inside a value a space turns into + and the separators & and = into %26 and
  // %3D, so x y&z=w cannot be taken for two parameters.
  const Json parameters = {{"a", 1}, {"b", "x y&z=w"}, {"price", 2.5}, {"flag", true}};
  const std::string encoded = "a=1&b=x+y%26z%3Dw&price=2.5&flag=true";
  EXPECT_EQ(encodedParameterList(parameters), encoded);

  server_.respondWith(okAnswer(Json{{"id", 1}}));
  sendAndWait(parameters, HTTPMethod::GET, BodyType::formURLEncoded);
  auto get = server_.lastRequest();
  EXPECT_EQ(get.method, "GET");
  EXPECT_EQ(get.target, "/api/x/?" + encoded);
  EXPECT_EQ(platform::foundation::percentDecode("x+y%26z%3Dw", true), "x y&z=w");

  sendAndWait(parameters, HTTPMethod::POST, BodyType::formURLEncoded);
  auto post = server_.lastRequest();
  EXPECT_EQ(post.target, "/api/x/");
  EXPECT_EQ(post.body, encoded);
  EXPECT_EQ(post.header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(post.header("Content-Length"), std::to_string(encoded.size()));
}

TEST_F(RequestBuildingTest, GetHasNoQueryMarkWithoutParametersAndNeverABody) {
  // The body type has no say in a GET: for each of the three there is neither a body nor a header
  // that describes one, and parameters go to the query even with BodyType::json.
  for (BodyType bodyType : {BodyType::json, BodyType::multipartFormData, BodyType::formURLEncoded}) {
    auto request = built(Json::object(), HTTPMethod::GET, bodyType);
    EXPECT_EQ(request.url(), "http://127.0.0.1:9/api/");
    EXPECT_FALSE(request.httpBody());
    EXPECT_FALSE(request.valueForHTTPHeaderField("Content-Type"));
    EXPECT_FALSE(request.valueForHTTPHeaderField("Content-Length"));
  }
  EXPECT_EQ(built(Json{{"a", 1}, {"b", "x"}}, HTTPMethod::GET, BodyType::json).url(),
            "http://127.0.0.1:9/api/?a=1&b=x");
}

TEST_F(RequestBuildingTest, BodiesOfEveryKind) {
  struct Case {
    const char* what;
    Json parameters;
    HTTPMethod method;
    BodyType bodyType;
    std::optional<std::vector<Json>> files;
    std::string contentType;
    std::string body;
  };
  const std::string boundary(kMultipartBoundary);
  const std::string closing = "--" + boundary + "--\r\n";
  const std::string field = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"line\"\r\n\r\n1 High St\r\n";
  const std::string filePart = "--" + boundary +
                               "\r\nContent-Disposition: form-data; name=\"photo.jpeg\"; filename=\"p.jpeg\"\r\n"
                               "Content-Type: image/jpeg\r\n\r\nJPEG\r\n";
  const Json file = {{"data", Json::binary({'J', 'P', 'E', 'G'})}, {"name", "photo.jpeg"}, {"filename", "p.jpeg"}};
  // A given file list makes the request multipart whatever body type was asked for, form or JSON.
  // A file without data adds no part, so just the closing line is left. JSON bodies are indented
  // by two spaces and keep the order of the members, b before a.
  const Case cases[] = {
      {"empty form", Json::object(), HTTPMethod::POST, BodyType::formURLEncoded, std::nullopt,
       "application/x-www-form-urlencoded", ""},
      {"empty multipart", Json::object(), HTTPMethod::POST, BodyType::multipartFormData, std::nullopt,
       "multipart/form-data; boundary=" + boundary, closing},
      {"multipart fields", Json{{"line", "1 High St"}}, HTTPMethod::POST, BodyType::multipartFormData, std::nullopt,
       "multipart/form-data; boundary=" + boundary, field + closing},
      {"files make a form multipart", Json{{"line", "1 High St"}}, HTTPMethod::DELETE, BodyType::formURLEncoded,
       std::vector<Json>{file}, "multipart/form-data; boundary=" + boundary, field + filePart + closing},
      {"a file without bytes is left out", Json::object(), HTTPMethod::POST, BodyType::json,
       std::vector<Json>{Json{{"name", "x.jpeg"}}}, "multipart/form-data; boundary=" + boundary, closing},
      {"json", Json{{"b", 1}, {"a", "x"}}, HTTPMethod::POST, BodyType::json, std::nullopt, "application/json",
       "{\n  \"b\": 1,\n  \"a\": \"x\"\n}"},
  };
  for (const auto& c : cases) {
    auto request = built(c.parameters, c.method, c.bodyType, c.files);
    EXPECT_EQ(request.httpMethod(), rawValue(c.method)) << c.what;
    EXPECT_EQ(request.valueForHTTPHeaderField("Content-Type"), c.contentType) << c.what;
    EXPECT_EQ(bodyText(request), c.body) << c.what;
    EXPECT_EQ(request.valueForHTTPHeaderField("Content-Length"), std::to_string(c.body.size())) << c.what;
    EXPECT_EQ(request.timeoutInterval(), 60) << c.what;
  }
  // The boundary adds 56 characters to two pairs of dashes and a CRLF: 2 + 56 + 2 + 2 = 62.
  // WhatGoesOverTheWire relies on this number for its Content-Length.
  EXPECT_EQ(closing.size(), 62u);
}

TEST_F(RequestBuildingTest, WhatGoesOverTheWire) {
  SessionTokens::setToken("tok");
  SessionTokens::setRefreshToken("ref");
  platform::foundation::Bundle::main().setShortVersionForTesting("2.0.1");
  // LoopbackServer lower-cases header names and sorts them in a multimap, so the letter case and
  // order checked below need the raw server.
  RawCaptureServer raw(okAnswer(Json{{"id", 1}}));
  for (BodyType bodyType : {BodyType::multipartFormData, BodyType::formURLEncoded}) {
    auto result = send(Json::object(), {"7"}, raw.url("/api/orders"), HTTPMethod::POST, bodyType);
    ASSERT_TRUE(runUntil([&] { return result->calls > 0; }));
    EXPECT_EQ(result->record, (TestItem{1, ""}));
  }
  auto requests = raw.received();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].requestLine, "POST /api/orders/7 HTTP/1.1");
  EXPECT_EQ(requests[0].body, "--" + std::string(kMultipartBoundary) + "--\r\n");
  EXPECT_EQ(requests[0].header("Content-Length"), "62");
  EXPECT_EQ(requests[1].body, "");
  EXPECT_EQ(requests[1].header("Content-Length"), "0");
  std::vector<std::string> ours;
  for (const auto& [name, value] : requests[1].headers) {
    // Host is not one of the headers of the built request. The rest must match to the letter, so
    // any other header added on the way would fail the test.
    if (name != "Host") ours.push_back(name);
  }
  EXPECT_EQ(ours, (std::vector<std::string>{"Content-Type", "Content-Length", "app-version", "package-name",
                                            "device-type", "device-id", "x-refresh-token", "x-token"}));
}

TEST_F(RequestBuildingTest, CommonHeadersInTheirOrder) {
  struct Case {
    const char* what;
    std::optional<std::string> version;
    std::optional<std::string> token;
    std::optional<std::string> refreshToken;
    std::vector<std::string> expected;
  };
  // A value that is not set drops its header altogether, and the remaining ones keep their places.
  const Case cases[] = {
      {"everything",
       "2.3.4",
       "tok",
       "ref",
       {"Content-Type", "Content-Length", "app-version", "package-name", "device-type", "device-id", "x-refresh-token",
        "x-token"}},
      {"no short version",
       std::nullopt,
       "tok",
       "ref",
       {"Content-Type", "Content-Length", "package-name", "device-type", "device-id", "x-refresh-token", "x-token"}},
      {"no tokens",
       "2.3.4",
       std::nullopt,
       std::nullopt,
       {"Content-Type", "Content-Length", "app-version", "package-name", "device-type", "device-id"}},
      {"only a refresh token",
       "2.3.4",
       std::nullopt,
       "ref",
       {"Content-Type", "Content-Length", "app-version", "package-name", "device-type", "device-id",
        "x-refresh-token"}},
  };
  for (const auto& c : cases) {
    platform::foundation::Bundle::main().setShortVersionForTesting(c.version);
    SessionTokens::setToken(c.token);
    SessionTokens::setRefreshToken(c.refreshToken);
    auto request = built(Json::object(), HTTPMethod::POST, BodyType::formURLEncoded);
    EXPECT_EQ(headerNames(request), c.expected) << c.what;
    EXPECT_EQ(request.valueForHTTPHeaderField("package-name"), "com.yumbora") << c.what;
    EXPECT_EQ(request.valueForHTTPHeaderField("device-type"), "iOS") << c.what;
    EXPECT_EQ(request.valueForHTTPHeaderField("device-id")->size(), 36u) << c.what;
    // Both sides are optionals, so the same line checks the value when there is one and the
    // header's absence when there is none.
    EXPECT_EQ(request.valueForHTTPHeaderField("app-version"), c.version) << c.what;
    EXPECT_EQ(request.valueForHTTPHeaderField("x-token"), c.token) << c.what;
    EXPECT_EQ(request.valueForHTTPHeaderField("x-refresh-token"), c.refreshToken) << c.what;
  }
}

TEST_F(RequestBuildingTest, HeadersArriveAtTheService) {
  SessionTokens::setToken("tok-1");
  SessionTokens::setRefreshToken("ref-1");
  server_.respondWith(okAnswer(Json{{"id", 1}}));
  sendAndWait(Json{{"a", 1}}, HTTPMethod::POST, BodyType::formURLEncoded);
  sendAndWait(Json{{"a", 1}}, HTTPMethod::GET, BodyType::formURLEncoded);
  auto requests = server_.received();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& received : requests) {
    EXPECT_EQ(received.header("x-token"), "tok-1");
    EXPECT_EQ(received.header("x-refresh-token"), "ref-1");
    EXPECT_EQ(received.header("package-name"), "com.yumbora");
    EXPECT_EQ(received.header("device-type"), "iOS");
    // The device identifier is made once and sent with every request.
    EXPECT_EQ(received.header("device-id"), requests.front().header("device-id"));
  }
  EXPECT_FALSE(requests[1].hasHeader("Content-Type"));
}

TEST_F(RequestBuildingTest, UnusableURLCompletesOnceAtOnceAndSendsNothing) {
  auto result = send(Json{{"a", 1}}, {}, "not a url", HTTPMethod::POST, BodyType::formURLEncoded);
  // The completion ran inside the call, before the loop had a turn. The check after settle() shows
  // that no second one was waiting in a queue.
  EXPECT_EQ(result->calls, 1);
  EXPECT_EQ(result->message, "Invalid URL");
  EXPECT_FALSE(result->record);
  EXPECT_FALSE(result->json);
  settle();
  EXPECT_EQ(result->calls, 1);
  EXPECT_TRUE(server_.received().empty());
}

TEST_F(RequestBuildingTest, ParametersWithoutJsonFormCompleteOnceAtOnce) {
  auto result = makeTypedResult<TestItem>();
  // JSON has no way to write NaN. The URL is a good one that the server would answer, so its empty
  // list shows that the request stopped before sending.
  APIManager().requestBuilder<TestItem>(Json{{"amount", std::nan("")}}, std::nullopt, {}, server_.url("/api/"),
                                        HTTPMethod::POST, BodyType::json, false, result->completion(result));
  EXPECT_EQ(result->calls, 1);
  EXPECT_EQ(result->message, "The parameters could not be written as JSON.");
  settle();
  EXPECT_TRUE(server_.received().empty());
}

TEST_F(RequestBuildingTest, URLThatParsesOnlyEscapedIsSentEscaped) {
  server_.respondWith(okAnswer(Json{{"id", 1}}));
  // The blank makes the URL unusable as it stands; escaped as %20 it is sent.
  auto result = send(Json::object(), {}, server_.url("/api/a b"), HTTPMethod::POST, BodyType::formURLEncoded);
  ASSERT_TRUE(runUntil([&] { return result->calls > 0; }));
  EXPECT_EQ(server_.lastRequest().target, "/api/a%20b");
}

TEST_F(RequestBuildingTest, OfflineRequestsAreRefusedWithNoInternet) {
  for (auto status : {platform::net::PathStatus::unsatisfied, platform::net::PathStatus::requiresConnection}) {
    pathSource_->deliver(status);
    // The manager may learn of a new status only while the loop runs, so a request sent straight
    // after deliver() could still see the old one.
    ASSERT_TRUE(runUntil([&] { return NetworkManager::shared().status() == status; }));
    log_->clear();
    auto result = send(Json{{"a", 1}}, {}, server_.url("/api/"), HTTPMethod::POST, BodyType::formURLEncoded);
    EXPECT_EQ(result->calls, 1);
    EXPECT_EQ(result->message, "No Internet");
    EXPECT_FALSE(result->record);
    EXPECT_EQ(log_->count("No Internet"), 1u);
  }
  settle();
  EXPECT_TRUE(server_.received().empty());
}

TEST_F(RequestBuildingTest, RequestBeforeTheFirstPathIsRefused) {
  // The new manager's path source has delivered nothing yet, and until it does the status is
  // requiresConnection, which counts as offline.
  auto previous = NetworkManager::replaceShared(
      std::make_unique<NetworkManager>(std::make_shared<platform::net::ScriptedPathSource>()));
  NetworkManager::shared().startMonitoring();
  EXPECT_EQ(NetworkManager::shared().status(), platform::net::PathStatus::requiresConnection);
  auto result = send(Json::object(), {}, server_.url("/api/"), HTTPMethod::GET, BodyType::formURLEncoded);
  EXPECT_EQ(result->calls, 1);
  EXPECT_EQ(result->message, "No Internet");
  settle();
  EXPECT_TRUE(server_.received().empty());
}

}  // namespace request_building_tests
}  // namespace yumbora::testing
