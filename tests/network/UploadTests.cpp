/*
 * Checks APIManager's multipart upload from the request on the wire to the completion. The
 * fixture's upload() sends to a loopback server holding a canned answer, waits for the completion
 * and returns what it recorded. The tests then compare message, JSON and queue, the tokens and
 * login state left behind, or the request the server received. A capture server stands in where
 * exact bytes and header order matter, and incomplete file lists must fail before anything is
 * sent.
 */
#include <gtest/gtest.h>

#include "network/APIManager.h"
#include "network/SessionHooks.h"
#include "network/SessionTokens.h"
#include "network/StoredKeys.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/network/CompletionRecorder.h"
#include "tests/network/RawCaptureServer.h"

namespace yumbora::testing {
namespace upload_tests {

using platform::foundation::UserDefaults;

const std::string kParseError(platform::foundation::kJsonParseErrorDescription);

// The three lists run in parallel: the entries at one index give the form field, the file name and
// the bytes of one file.
Json oneFile() {
  return Json{{"keys", Json::array({"attach"})},
              {"names", Json::array({"image1700000000.jpeg"})},
              {"files", Json::array({Json::binary({'J', 'P', 'G'})})}};
}

class UploadTest : public NetworkTest {
protected:
  void SetUp() override {
    NetworkTest::SetUp();
    // The handler captures this, so TearDown() has to remove it before the fixture is destroyed.
    SessionHooks::setGoogleSignOutHandler([this] { ++googleSignOuts_; });
  }
  void TearDown() override {
    SessionHooks::setGoogleSignOutHandler(nullptr);
    NetworkTest::TearDown();
  }

  // The completion shares ownership of the result, which therefore stays valid if a call comes
  // late. settle() runs before the return, so that a check of calls can show a second completion.
  std::shared_ptr<UploadResult> upload(const Json& parameters, const std::optional<Json>& multipart,
                                       const std::string& method = "POST", std::string url = {},
                                       const std::optional<std::vector<std::string>>& components = std::nullopt) {
    auto result = std::make_shared<UploadResult>();
    // Leaving out the URL means the fixture's own server, whose address is known only at run time.
    if (url.empty()) url = server_.url("/api/chat/");
    APIManager().uploadMultipart(parameters, multipart, url, components, method, UploadResult::completion(result));
    EXPECT_TRUE(runUntil([&] { return result->calls > 0; }));
    settle();
    return result;
  }

  LoopbackServer server_;
  int googleSignOuts_ = 0;
};

TEST_F(UploadTest, OutcomeOfEveryKindOfAnswer) {
  struct Case {
    const char* what;
    CannedAnswer answer;
    std::string message;
    std::optional<Json> json;
  };
  const Json object = {{"message", "sent"}, {"data", {{"id", 3}}}};
  // A 200 body has to be restored before it is parsed, so plain JSON under 200 gives the parse
  // error. Other statuses are read as plain text: a message is passed on, with the number 42
  // becoming "42", JSON without one gives an empty message, and HTML gives the parse error.
  const Case cases[] = {
      {"200, restored object", okAnswer(object), "SUCCESS", object},
      {"200, restored array", okAnswer(Json::array({1, 2})), "SUCCESS", Json::array({1, 2})},
      {"200 that does not decrypt", plainAnswer(200, object.dump()), kParseError, std::nullopt},
      {"200 whose plain text is not JSON", {200, serviceAnswerBody("not json"), {}}, kParseError, std::nullopt},
      {"403 with a text message", plainAnswer(403, R"({"message":"Forbidden"})"), "Forbidden", std::nullopt},
      {"422 with a number message", plainAnswer(422, R"({"message":42})"), "42", std::nullopt},
      {"404, an array", plainAnswer(404, "[]"), "", std::nullopt},
      {"404, no message", plainAnswer(404, "{}"), "", std::nullopt},
      {"500, HTML", plainAnswer(500, "<html>oops</html>"), kParseError, std::nullopt},
  };
  for (const auto& c : cases) {
    server_.respondWith(c.answer);
    // Clearing the log limits the label check below to lines from this case.
    log_->clear();
    auto result = upload(Json{{"order_id", 5}}, oneFile());
    EXPECT_EQ(result->calls, 1) << c.what;
    EXPECT_EQ(result->message, c.message) << c.what;
    EXPECT_EQ(result->json, c.json) << c.what;
    EXPECT_EQ(result->queue, Queue::Main) << c.what;
    for (const auto& line : log_->lines()) {
      for (const char* label : {"Parameter:", "Request:", "Response:", "Data:"})
        EXPECT_FALSE(line.starts_with(label)) << line;
    }

    // Read into what the caller makes of it, off the main queue: the same outcome, with what was made.
    std::atomic<int> reads{0}, calls{0};
    // Both start at a value other than the expected one, so a callback that never ran cannot pass
    // the queue checks.
    std::atomic<Queue> readOn{Queue::Main}, completedOn{Queue::Other};
    std::optional<std::string> made;
    std::string message;
    APIManager().uploadMultipartReading<std::string>(
        Json{{"order_id", 5}}, oneFile(), server_.url("/api/chat/"), std::nullopt, "POST",
        [&](const Json& answer) {
          ++reads;
          readOn = currentQueue();
          return answer.dump();
        },
        [&](std::string text, std::optional<std::string> read) {
          // The counter goes up last, so when the wait below ends, the message, the made value and
          // the queue have already been stored.
          message = std::move(text);
          made = std::move(read);
          completedOn = currentQueue();
          ++calls;
        });
    EXPECT_TRUE(runUntil([&] { return calls > 0; })) << c.what;
    settle();
    EXPECT_EQ(calls, 1) << c.what;
    EXPECT_EQ(message, c.message) << c.what;
    EXPECT_EQ(made, c.json ? std::optional(c.json->dump()) : std::nullopt) << c.what;
    // The reader must not run for a failed answer; the completion then gets the message and no
    // made value.
    EXPECT_EQ(reads, c.json ? 1 : 0) << c.what;
    if (c.json) EXPECT_EQ(readOn, Queue::Callback) << c.what;
    EXPECT_EQ(completedOn, Queue::Main) << c.what;
  }
}

TEST_F(UploadTest, TokensRotateOnlyOnSuccess) {
  SessionTokens::setToken("old");
  SessionTokens::setRefreshToken("old-refresh");
  // The refused answer also offers a token, which must be ignored: "old" has to survive a 422.
  server_.respondWith(CannedAnswer{422, R"({"message":"no"})", {{"x-token", "t-422"}}});
  upload(Json::object(), std::nullopt);
  EXPECT_EQ(SessionTokens::token(), "old");
  // The header names are in mixed case and in capitals here, and both tokens must still be found.
  server_.respondWith(okAnswer(Json::object(), {{"X-Token", "t-200"}, {"X-REFRESH-TOKEN", "r-200"}}));
  upload(Json::object(), std::nullopt);
  EXPECT_EQ(SessionTokens::token(), "t-200");
  EXPECT_EQ(SessionTokens::refreshToken(), "r-200");
}

TEST_F(UploadTest, UnauthorisedUploadEndsTheSessionAndCompletes) {
  // Builds just enough of a signed-in state to show that the 401 clears it.
  UserDefaults::standard().set(StoredKey::isLogin, true);
  UserDefaults::standard().set(StoredKey::customerId, 3);
  SessionTokens::setToken("tok");
  server_.respondWith(plainAnswer(401, R"({"message":"Please sign in"})"));
  auto result = upload(Json::object(), oneFile());
  EXPECT_EQ(result->calls, 1);
  // Ending the session does not replace the completion: the caller still gets the service's own
  // text, once.
  EXPECT_EQ(result->message, "Please sign in");
  EXPECT_FALSE(result->json);
  EXPECT_EQ(googleSignOuts_, 1);
  EXPECT_EQ(UserDefaults::standard().boolean(StoredKey::isLogin), false);
  EXPECT_FALSE(UserDefaults::standard().value(StoredKey::customerId));
  EXPECT_FALSE(SessionTokens::token());
}

TEST_F(UploadTest, FailedExchangeReportsTheTransportError) {
  std::string url;
  {
    // The inner block destroys the server before the upload starts, so the URL points to a port
    // where nothing listens. It has to be copied out while the server still exists.
    LoopbackServer closed;
    url = closed.url("/api/");
  }
  auto result = upload(Json::object(), std::nullopt, "POST", url);
  EXPECT_EQ(result->message, "Could not connect to the server.");
  EXPECT_EQ(result->queue, Queue::Main);
}

TEST_F(UploadTest, RequestForms) {
  server_.respondWith(okAnswer(Json::object()));

  upload(Json{{"q", "a b&c=d"}, {"page", 2}}, std::nullopt, "GET");
  auto get = server_.lastRequest();
  EXPECT_EQ(get.method, "GET");
  // With GET the parameters go into the query in the order written, not sorted, since "page" would
  // otherwise come first. A space becomes "+", "&" becomes "%26" and "=" becomes "%3D", so the
  // value cannot be split into further parameters.
  EXPECT_EQ(get.target, "/api/chat/?q=a+b%26c%3Dd&page=2");
  EXPECT_TRUE(get.body.empty());
  EXPECT_EQ(get.header("Content-Type"), "application/x-www-form-urlencoded");

  upload(Json::object(), std::nullopt, "GET");
  // Without parameters, not even a lone "?" may be added.
  EXPECT_EQ(server_.lastRequest().target, "/api/chat/");

  upload(Json{{"q", "a b&c=d"}}, std::nullopt, "POST");
  EXPECT_EQ(server_.lastRequest().body, "q=a+b%26c%3Dd");

  upload(Json::object(), std::nullopt, "POST", server_.url("/api/chat/"), std::vector<std::string>{"12", "a b"});
  // Components are joined to the path, where a space is written "%20" and not "+" as in the query.
  EXPECT_EQ(server_.lastRequest().target, "/api/chat/12/a%20b");
}

TEST_F(UploadTest, MultipartBodiesOverTheWire) {
  RawCaptureServer raw(okAnswer(Json::object()));
  // Empty lists are complete, unlike missing ones, so the request is sent with a body that is just
  // the closing boundary.
  upload(Json::object(), Json{{"keys", Json::array()}, {"names", Json::array()}, {"files", Json::array()}}, "POST",
         raw.url("/api/chat/"));
  upload(Json{{"message", "hi"}}, oneFile(), "POST", raw.url("/api/chat/"));
  auto requests = raw.received();
  ASSERT_EQ(requests.size(), 2u);
  const std::string boundary(kMultipartBoundary);
  EXPECT_EQ(requests[0].body, "--" + boundary + "--\r\n");
  // The length takes in two dashes before the boundary, two after it and the line end: 62 less
  // those 6 leaves a boundary of 56 characters.
  EXPECT_EQ(requests[0].header("Content-Length"), "62");
  EXPECT_EQ(requests[0].header("Content-Type"), "multipart/form-data; boundary=" + boundary);
  // Parameters come before files. Each part opens with the boundary line and has a blank line
  // between its headers and its content, and the last boundary ends in two more dashes.
  EXPECT_EQ(requests[1].body, "--" + boundary + "\r\nContent-Disposition: form-data; name=\"message\"\r\n\r\nhi\r\n--" +
                                  boundary +
                                  "\r\nContent-Disposition: form-data; name=\"attach\"; "
                                  "filename=\"image1700000000.jpeg\"\r\nContent-Type: image/jpeg\r\n\r\nJPG\r\n--" +
                                  boundary + "--\r\n");
  std::vector<std::string> names;
  for (const auto& [name, value] : requests[1].headers) {
    // Host is left out of the comparison; the other names must match in order as well as in
    // number.
    if (name != "Host") names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Content-Type", "Content-Length", "package-name", "app-version",
                                             "device-type", "device-id"}));
}

TEST_F(UploadTest, IncompleteFileListsCompleteAtOnceAndSendNothing) {
  // The faults in turn: no files list, names given as text, fewer names than keys, and a file that
  // is text where bytes are needed.
  const Json cases[] = {
      Json{{"keys", Json::array({"attach"})}, {"names", Json::array({"a.jpeg"})}},
      Json{{"keys", Json::array({"attach"})}, {"names", "a.jpeg"}, {"files", Json::array({Json::binary({1})})}},
      Json{{"keys", Json::array({"attach"})}, {"names", Json::array()}, {"files", Json::array({Json::binary({1})})}},
      Json{{"keys", Json::array({"attach"})}, {"names", Json::array({"a.jpeg"})}, {"files", Json::array({"bytes?"})}},
  };
  for (const auto& multipart : cases) {
    auto result = std::make_shared<UploadResult>();
    // Calls the uploader directly, because upload() would wait. Here the completion must already
    // have run when the call returns.
    APIManager().uploadMultipart(Json::object(), multipart, server_.url("/api/"), std::nullopt, "POST",
                                 UploadResult::completion(result));
    EXPECT_EQ(result->calls, 1) << multipart.dump();
    EXPECT_EQ(result->message, "The files to upload are incomplete.");
  }
  // Gives a request sent by mistake the chance to arrive before the server is checked for having
  // received none.
  settle();
  EXPECT_TRUE(server_.received().empty());
}

}  // namespace upload_tests
}  // namespace yumbora::testing
