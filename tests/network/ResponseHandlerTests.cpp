/*
 * Checks what a completion receives for many kinds of answer and what the answer does to the
 * session and the log. A test scripts the loopback server, sends a request through APIManager,
 * runs the main loop until the completion has been called and then compares message, record, JSON
 * and queue. Good answers with status 200 carry encrypted bodies, error answers plain ones. Lists
 * of restaurants take a path of their own that can decode without building a Json tree. Tokens,
 * user defaults and the verbose flag outlive a single request, so loops that depend on them set
 * them again in each round.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "models/ListingRecords.h"
#include "network/APIManager.h"
#include "network/SessionTokens.h"
#include "network/StoredKeys.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/VerboseLogging.h"
#include "tests/network/CompletionRecorder.h"
#include "tests/network/TestRecord.h"

namespace yumbora::testing {
namespace response_handler_tests {

using platform::foundation::kJsonParseErrorDescription;
using platform::foundation::UserDefaults;

const std::string kParseError(kJsonParseErrorDescription);

class ResponseHandlerTest : public NetworkTest {
protected:
  // T is the record type the answer is decoded into. An empty url stands for the fixture's own
  // server, because a default argument cannot read a member. settle() follows so that a second
  // completion would still be counted in calls.
  template <class T = TestItem>
  std::shared_ptr<TypedResult<T>> request(bool decodeFromData = false, const Json& parameters = Json{{"a", 1}},
                                          std::string url = {}) {
    auto result = makeTypedResult<T>();
    if (url.empty()) url = server_.url("/api/thing/");
    APIManager().requestBuilder<T>(parameters, std::nullopt, {}, url, HTTPMethod::POST, BodyType::formURLEncoded,
                                   decodeFromData, result->completion(result));
    EXPECT_TRUE(runUntil([&] { return result->calls > 0; }));
    settle();
    return result;
  }

  // Sets login flags, customer and tokens beforehand, so that the tests can tell a cleared value
  // from one that was never set.
  void signIn() {
    auto& defaults = UserDefaults::standard();
    defaults.set(StoredKey::isLogin, true);
    defaults.set(StoredKey::isSocialLogin, true);
    defaults.set(StoredKey::customerId, 77);
    defaults.set(StoredKey::userData, Json{{"id", 77}});
    SessionTokens::setToken("old-token");
    SessionTokens::setRefreshToken("old-refresh");
  }

  LoopbackServer server_;
};

struct OutcomeCase {
  const char* what;
  CannedAnswer answer;
  bool decodeFromData;
  std::string message;
  std::optional<std::int64_t> recordId;
  // No value means the completion got no JSON at all, while Json() means that it got a JSON null.
  std::optional<Json> json;
  Queue queue;
};

TEST_F(ResponseHandlerTest, OutcomeOfEveryKindOfAnswer) {
  const Json item = {{"id", 7}, {"name", "Pizza"}};
  // When decoding from data, record and JSON both come from the data member and the text around it
  // is dropped: this wrapped answer yields just item. A null member gives no record and no
  // message, a missing one the message No data.
  const Json wrapped = {{"message", "ok"}, {"data", item}};
  // A 200 body is decrypted first, so plain JSON is a parse error there; with 404 or 500 the body
  // is read as it stands and an encrypted one is the parse error. An answer that parses but does
  // not decode has an empty message, no record and its JSON, so callers have to look at the
  // record. Error answers that parse complete on the main queue with their text message or a fixed
  // one; whatever does not parse completes on the callback queue.
  const OutcomeCase cases[] = {
      {"200, whole answer", okAnswer(item), false, "", 7, item, Queue::Callback},
      {"200, record does not decode", okAnswer(Json{{"name", "no id"}}), false, "", std::nullopt,
       Json{{"name", "no id"}}, Queue::Callback},
      {"200, list where one record is asked for", okAnswer(Json::array({item})), false, "", std::nullopt,
       Json::array({item}), Queue::Callback},
      {"200, from data", okAnswer(wrapped), true, "", 7, item, Queue::Callback},
      {"200, from data, null", okAnswer(Json{{"data", nullptr}}), true, "", std::nullopt, Json(), Queue::Callback},
      {"200, from data, no member", okAnswer(Json{{"message", "ok"}}), true, "No data", std::nullopt, std::nullopt,
       Queue::Callback},
      {"200, from data, an array", okAnswer(Json::array({1})), true, "No data", std::nullopt, std::nullopt,
       Queue::Callback},
      {"200, plain JSON", plainAnswer(200, item.dump()), false, kParseError, std::nullopt, std::nullopt,
       Queue::Callback},
      {"200, empty body", plainAnswer(200, ""), false, kParseError, std::nullopt, std::nullopt, Queue::Callback},
      {"200, not UTF-8", plainAnswer(200, "\xFF\xFE{}"), false, kParseError, std::nullopt, std::nullopt,
       Queue::Callback},
      {"200, bare text",
       {200, serviceAnswerBody("\"hello\""), {}},
       false,
       kParseError,
       std::nullopt,
       std::nullopt,
       Queue::Callback},
      {"401, text message", plainAnswer(401, R"({"message":"Token expired"})"), false, "Token expired", std::nullopt,
       std::nullopt, Queue::Main},
      {"401, array", plainAnswer(401, "[1]"), false, "Your session has ended. Please sign in again.", std::nullopt,
       std::nullopt, Queue::Main},
      {"401, HTML", plainAnswer(401, "<html>401</html>"), false, kParseError, std::nullopt, std::nullopt,
       Queue::Callback},
      {"404, text message", plainAnswer(404, R"({"message":"Not here"})"), false, "Not here", std::nullopt,
       std::nullopt, Queue::Main},
      {"404, no message", plainAnswer(404, R"({"error":1})"), false, "The service could not complete the request.",
       std::nullopt, std::nullopt, Queue::Main},
      {"404, null message", plainAnswer(404, R"({"message":null})"), false,
       "The service could not complete the request.", std::nullopt, std::nullopt, Queue::Main},
      {"422, text message", plainAnswer(422, R"({"message":"Invalid postcode"})"), false, "Invalid postcode",
       std::nullopt, std::nullopt, Queue::Main},
      {"500, empty message", plainAnswer(500, R"({"message":""})"), false, "", std::nullopt, std::nullopt, Queue::Main},
      {"404, not JSON", plainAnswer(404, "Not Found"), false, kParseError, std::nullopt, std::nullopt, Queue::Callback},
      {"500, encrypted body is never restored",
       {500, serviceAnswerBody(R"({"message":"x"})"), {}},
       false,
       kParseError,
       std::nullopt,
       std::nullopt,
       Queue::Callback},
  };
  for (const auto& c : cases) {
    server_.respondWith(c.answer);
    auto result = request(c.decodeFromData);
    EXPECT_EQ(result->calls, 1) << c.what;
    EXPECT_EQ(result->message, c.message) << c.what;
    EXPECT_EQ(result->record ? std::optional(result->record->id) : std::nullopt, c.recordId) << c.what;
    EXPECT_EQ(result->json, c.json) << c.what;
    // Names instead of enum values make a failure readable. One side has to be a std::string, or
    // the test would compare two pointers.
    EXPECT_EQ(queueName(result->queue), std::string(queueName(c.queue))) << c.what;
  }
}

TEST_F(ResponseHandlerTest, ListsDecodeWholeOrNotAtAll) {
  struct Case {
    const char* what;
    Json answer;
    std::optional<std::size_t> count;
  };
  // One bad element, the 5, loses the whole list instead of being skipped. An empty list is a
  // record of size 0, not a missing record.
  const Case cases[] = {
      {"list", Json::array({{{"id", 1}}, {{"id", 2}}}), 2},
      {"empty list", Json::array(), 0},
      {"one element not an object", Json::array({{{"id", 1}}, 5}), std::nullopt},
      {"object where a list is asked for", Json{{"id", 1}}, std::nullopt},
  };
  for (const auto& c : cases) {
    server_.respondWith(okAnswer(c.answer));
    auto result = request<std::vector<TestItem>>();
    EXPECT_EQ(result->record ? std::optional(result->record->size()) : std::nullopt, c.count) << c.what;
    EXPECT_EQ(result->json, c.answer) << c.what;
  }
  // Reference records come back as new shared objects.
  server_.respondWith(okAnswer(Json{{"id", 9}}));
  auto shared = request<std::shared_ptr<TestItem>>();
  ASSERT_TRUE(shared->record);
  EXPECT_EQ((*shared->record)->id, 9);
}

TEST_F(ResponseHandlerTest, TransportErrorCompletesOnTheCallbackQueueWithoutRotatingTokens) {
  std::string url;
  {
    // The server is gone at the end of this block, so its port refuses the connection while the
    // URL remains.
    LoopbackServer closed;
    url = closed.url("/api/");
  }
  SessionTokens::setToken("kept");
  auto result = request(false, Json{{"a", 1}}, url);
  EXPECT_EQ(result->calls, 1);
  EXPECT_EQ(result->message, "Could not connect to the server.");
  EXPECT_FALSE(result->json);
  EXPECT_EQ(result->queue, Queue::Callback);
  EXPECT_EQ(SessionTokens::token(), "kept");
  auto lines = log_->lines();
  EXPECT_EQ(log_->count("Response: "), 1u);
  EXPECT_FALSE(log_->contains("Data:"));
}

TEST_F(ResponseHandlerTest, TokensRotateFromTheAnswerHeaders) {
  struct Case {
    const char* what;
    CannedAnswer answer;
    std::optional<std::string> token;
    std::optional<std::string> refreshToken;
  };
  const Json item = {{"id", 1}};
  // A header that is absent leaves its token alone, while an empty one is stored as an empty text.
  // Rotation does not depend on a good answer: the 422 and the 200 that does not decrypt both
  // bring a new token.
  const Case cases[] = {
      {"both", okAnswer(item, {{"x-token", "t2"}, {"x-refresh-token", "r2"}}), "t2", "r2"},
      {"only the session token", okAnswer(item, {{"x-token", "t2"}}), "t2", "old-refresh"},
      {"neither", okAnswer(item), "old-token", "old-refresh"},
      {"other letter case", okAnswer(item, {{"X-TOKEN", "t3"}, {"X-Refresh-Token", "r3"}}), "t3", "r3"},
      {"empty value", okAnswer(item, {{"x-token", ""}}), "", "old-refresh"},
      {"error status", {422, R"({"message":"no"})", {{"x-token", "t4"}}}, "t4", "old-refresh"},
      {"answer that does not decrypt", {200, "plain", {{"x-refresh-token", "r5"}}}, "old-token", "r5"},
  };
  for (const auto& c : cases) {
    SessionTokens::setToken("old-token");
    SessionTokens::setRefreshToken("old-refresh");
    server_.respondWith(c.answer);
    request();
    EXPECT_EQ(SessionTokens::token(), c.token) << c.what;
    EXPECT_EQ(SessionTokens::refreshToken(), c.refreshToken) << c.what;
  }
}

TEST_F(ResponseHandlerTest, UnauthorisedAnswerEndsTheSessionBeforeTheCompletion) {
  signIn();
  // The answer also brings a new token. It must not outlive the sign-out, so clearing has to come
  // after the rotation.
  server_.respondWith(CannedAnswer{401, R"({"message":"Session ended"})", {{"x-token", "rotated"}}});
  auto result = makeTypedResult<TestItem>();
  // Noted inside the completion, because a look afterwards could not tell whether the sign-out
  // came before or after it.
  bool signedOutWhenCalled = false;
  APIManager().requestBuilder<TestItem>(Json::object(), std::nullopt, {}, server_.url("/api/"), HTTPMethod::GET,
                                        BodyType::formURLEncoded, false,
                                        [&, inner = result->completion(result)](auto message, auto record, auto json) {
                                          signedOutWhenCalled = !SessionTokens::token().has_value();
                                          inner(message, record, json);
                                        });
  ASSERT_TRUE(runUntil([&] { return result->calls > 0; }));
  EXPECT_TRUE(signedOutWhenCalled);
  EXPECT_EQ(result->message, "Session ended");
  EXPECT_EQ(UserDefaults::standard().boolean(StoredKey::isLogin), false);
  EXPECT_FALSE(UserDefaults::standard().value(StoredKey::customerId));
  EXPECT_FALSE(SessionTokens::refreshToken());
}

TEST_F(ResponseHandlerTest, UnauthorisedAnswerWithoutTextMessageKeepsTheSession) {
  // A number as message, an array and HTML all lack a text message, and without one a 401 leaves
  // the login flag and the token as they were.
  for (const char* body : {R"({"message":5})", "[]", "<html></html>"}) {
    signIn();
    server_.respondWith(plainAnswer(401, body));
    auto result = request();
    EXPECT_EQ(result->calls, 1) << body;
    EXPECT_EQ(UserDefaults::standard().boolean(StoredKey::isLogin), true) << body;
    EXPECT_EQ(SessionTokens::token(), "old-token") << body;
  }
}

// Turns verbose logging on for one test.
struct VerboseLog {
  VerboseLog() { platform::foundation::setVerboseLogging(true); }
  // Runs on an early return from a failed assertion too, so later tests stay quiet. It sets false
  // and not the former value, so two of these do not nest.
  ~VerboseLog() { platform::foundation::setVerboseLogging(false); }
};

TEST_F(ResponseHandlerTest, LogShowsTheExchangeWithoutSecrets) {
  VerboseLog verbose;
  // Every secret here contains hush, so one search per line covers tokens, answer members,
  // headers, the form and the query of the URL.
  SessionTokens::setToken("hush-session-token");
  SessionTokens::setRefreshToken("hush-refresh-token");
  server_.respondWith(okAnswer(Json{{"id", 1}, {"token", "hush-answer-token"}, {"client_secret", "hush-pi-9"}},
                               {{"x-token", "hush-rotated"}, {"x-refresh-token", "hush-rotated-refresh"}}));
  request(false, Json{{"email", "diner@example.test"}, {"password", "hush-password"}, {"otp", "hush-4321"}},
          server_.url("/api/login/?current_password=hush-query"));
  auto lines = log_->lines();
  std::vector<std::string> labelled;
  for (const auto& line : lines) {
    for (const char* label : {"Parameter: ", "Request: ", "Response: ", "Data: "}) {
      if (line.starts_with(label)) labelled.push_back(label);
    }
    EXPECT_EQ(line.find("hush"), std::string::npos) << line;
  }
  EXPECT_EQ(labelled, (std::vector<std::string>{"Parameter: ", "Request: ", "Response: ", "Data: "}));
  // Ordinary values must stay readable; a log that withheld everything would pass the search
  // above.
  EXPECT_TRUE(log_->contains("diner@example.test"));
  EXPECT_TRUE(log_->contains("Status Code: 200"));
  EXPECT_TRUE(log_->contains(R"("id":1)"));
}

// The large answers are decoded from the fast parser's values and come without a Json tree; what the fast
// parser refuses the Json parser still decides.
TEST_F(ResponseHandlerTest, LargeAnswersDecodeStraightFromTheFastParse) {
  const Json list = {{"id", 3},
                     {"restaurants", Json::array({{{"id", 11}, {"restaurant_name", "Luigi's"}}, {{"id", 12}}})},
                     {"favoriteRestaurants", Json::array({11})}};
  struct Case {
    const char* what;
    CannedAnswer answer;
    bool decodeFromData;
    std::string message;
    std::optional<std::size_t> restaurants;
    // True when the completion also gets a Json tree, which happens once the Json parser had to
    // step in.
    bool json;
  };
  // The 24-digit id is beyond 64 bits, which end near 1.8e19, so the fast parser refuses it and
  // the Json parser takes over: the record has 0 restaurants and a tree comes with it. Text that
  // is cut short fails in both and gives the parse error. A member of the wrong kind is no parse
  // error, so message and record are both empty.
  const Case cases[] = {
      {"whole answer", okAnswer(list), false, "", 2, false},
      {"from data", okAnswer(Json{{"message", "ok"}, {"data", list}}), true, "", 2, false},
      {"from data, no member", okAnswer(Json{{"message", "ok"}}), true, "No data", std::nullopt, false},
      {"a member of the wrong kind", okAnswer(Json{{"restaurants", "none"}}), false, "", std::nullopt, false},
      {"bare text", {200, serviceAnswerBody("\"hello\""), {}}, false, kParseError, std::nullopt, false},
      {"cut short", {200, serviceAnswerBody(R"({"restaurants": [)"), {}}, false, kParseError, std::nullopt, false},
      {"an integer past 64 bits",
       {200, serviceAnswerBody(R"({"id": 123456789012345678901234, "restaurants": []})"), {}},
       false,
       "",
       0,
       true},
  };
  for (const auto& c : cases) {
    server_.respondWith(c.answer);
    auto result = request<RestaurantListModel>(c.decodeFromData);
    EXPECT_EQ(result->calls, 1) << c.what;
    EXPECT_EQ(result->message, c.message) << c.what;
    EXPECT_EQ(result->record ? std::optional(result->record->restaurants.size()) : std::nullopt, c.restaurants)
        << c.what;
    EXPECT_EQ(result->json.has_value(), c.json) << c.what;
    EXPECT_EQ(queueName(result->queue), std::string(queueName(Queue::Callback))) << c.what;
  }
  server_.respondWith(okAnswer(list));
  auto decoded = request<RestaurantListModel>();
  ASSERT_TRUE(decoded->record);
  ASSERT_EQ(decoded->record->restaurants.size(), 2u);
  // The restaurants wait in the parsed answer, which the record keeps once the handler and its body are gone.
  EXPECT_EQ(decoded->record->restaurants.decodedCount(), 0u);
  // Reading an element decodes it and no other: the count goes from 0 to 1 although the list has
  // two. The order matters, since an earlier read would spoil the check for 0.
  EXPECT_EQ(decoded->record->restaurants[0].restaurantName, "Luigi's");
  EXPECT_EQ(decoded->record->restaurants.decodedCount(), 1u);
  EXPECT_EQ(decoded->record->favoriteRestaurants, std::vector<std::int64_t>{11});
}

TEST_F(ResponseHandlerTest, AMalformedRestaurantDeepInALargeAnswerFailsItWithItsPath) {
  struct Case {
    const char* what;
    std::size_t at;
    Json broken;
    std::string logged;  // "" when the answer decodes
  };
  // The index at counts from 0 and the ids from 1, so the restaurant at 500 has id 501. The logged
  // path starts at restaurants although the answer wraps the list in data. A broken table is
  // dropped and the restaurant survives.
  const Case cases[] = {
      {"a text where the business belongs",
       900,
       {{"business", "none"}},
       "restaurants[900].business: expected an object, found a text"},
      {"a number among the cuisines",
       999,
       {{"cuisine_list", Json::array({"Thai", 3})}},
       "restaurants[999].cuisine_list[1]: expected a text, found a number"},
      {"a broken member the restaurant drops", 500, {{"table", "none"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Json restaurants = Json::array();
    for (int id = 1; id <= 1000; ++id) restaurants.push_back({{"id", id}, {"restaurant_name", "Place"}});
    for (const auto& [key, value] : c.broken.items()) restaurants[c.at][key] = value;
    log_->clear();
    server_.respondWith(okAnswer(Json{{"message", "ok"}, {"data", {{"restaurants", restaurants}}}}));
    auto result = request<RestaurantListModel>(true);
    EXPECT_EQ(result->message, "");
    EXPECT_EQ(result->record.has_value(), c.logged.empty());
    const auto& lines = log_->lines();
    // The whole line must match, once. When the answer decodes, logged is empty and no empty line
    // may appear.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.logged), c.logged.empty() ? 0 : 1);
    if (result->record) EXPECT_EQ((*result->record).restaurants[c.at].id, static_cast<std::int64_t>(c.at + 1));
  }
}

TEST_F(ResponseHandlerTest, AnswerBodiesAreLoggedOnlyWhenLoggingIsVerbose) {
  const Json answer = {{"id", 3},
                       {"restaurants", Json::array({{{"id", 11}, {"restaurant_name", "Luigi's"}}})},
                       {"token", "hush-answer-token"}};
  // The same answer runs through both record types, so the withholding of the token is checked for
  // small and large answers alike.
  for (bool verbose : {false, true}) {
    platform::foundation::setVerboseLogging(verbose);
    for (bool large : {false, true}) {
      SCOPED_TRACE(std::string(verbose ? "verbose" : "quiet") + (large ? ", large answer" : ", small answer"));
      log_->clear();
      server_.respondWith(okAnswer(answer));
      if (large)
        request<RestaurantListModel>();
      else
        request<TestItem>();
      std::vector<std::string> data;
      for (const auto& line : log_->lines())
        if (line.starts_with("Data: ")) data.push_back(line);
      ASSERT_EQ(data.size(), 1u);
      EXPECT_EQ(data[0].find("hush"), std::string::npos) << data[0];
      if (verbose) {
        EXPECT_NE(data[0].find(R"("restaurant_name":"Luigi's")"), std::string::npos) << data[0];
        EXPECT_NE(data[0].find(R"("token":"<withheld>")"), std::string::npos) << data[0];
      } else {
        // The number is the length of the plain JSON text, not that of the encrypted body that was
        // sent.
        EXPECT_EQ(data[0], "Data: " + std::to_string(answer.dump().size()) + " bytes");
      }
    }
  }
  platform::foundation::setVerboseLogging(false);
}

}  // namespace response_handler_tests
}  // namespace yumbora::testing
