/*
 * Runs the service on the loopback address and checks its answers over real HTTP: sealed and plain
 * bodies, refused requests, the accepted body kinds, and scripted answers standing in for
 * endpoints. Most tests share one path: the fixture starts a service in test mode, its client
 * sends the request, and toReply restores and parses what came back. After a refusal the tests ask
 * for the site settings again, so a request that stops the service shows up at once. Two tests
 * build their own Service, one to run without test mode and one to separate binding the port from
 * starting.
 */
#include "ServiceFixture.h"

#include <future>

namespace standin::testing {
namespace server_tests {

class ServerTest : public ServiceTest {
protected:
  // Each test gets its own service and data folder, so a script or sign-in left by one test cannot
  // reach the next.
  void SetUp() override { startService(); }
};

TEST_F(ServerTest, AnswersOkEncryptedAndOtherStatusesAsPlainJson) {
  auto settings = get(api("site-settings/"));
  EXPECT_EQ(settings.status, 200);
  // With exceptions turned off, the parser returns a discarded value for text that is not JSON,
  // which is the expected outcome for the body on the wire.
  EXPECT_TRUE(Json::parse(settings.raw, nullptr, false).is_discarded()) << "a 200 body is never plain JSON";
  // toReply leaves the body empty when restoring fails, and the check on the parsed JSON below
  // would then mean nothing, so the test stops here.
  ASSERT_TRUE(settings.body) << "restores: " << settings.raw;
  EXPECT_TRUE(settings.json.is_object());

  struct Case {
    const char* method;
    std::string path;
    int status;
  };
  // The last case uses a path that does exist: a known path with the wrong method gives 405, while
  // an unknown path gives 404, inside the API prefix or outside it.
  for (const auto& c : std::vector<Case>{{"GET", api("no-such-endpoint/"), 404},
                                         {"GET", "/elsewhere", 404},
                                         {"DELETE", api("site-settings/"), 405}}) {
    auto reply = std::string(c.method) == "GET" ? get(c.path) : toReply(client->Delete(c.path));
    EXPECT_EQ(reply.status, c.status) << c.path;
    // message() is empty unless the body is a JSON object with a text "message", so this one check
    // covers both the plain JSON and its shape.
    EXPECT_FALSE(reply.message().empty()) << c.path << ": " << reply.raw;
  }
}

TEST_F(ServerTest, RefusesMalformedAndOversizedRequestsAndKeepsServing) {
  struct Case {
    const char* what;
    std::string body;
    // Only the oversized case names a status of its own; the others keep this 400.
    int status = 400;
  };
  // Each body breaks one rule of form encoding. In "a%2&" the escape has one digit instead of two,
  // and %ff%fe decodes properly but to bytes that never occur in UTF-8. The last body is 9,009
  // bytes long and is refused for its size, hence 413.
  for (const auto& c : std::vector<Case>{{"broken escape", "username=a%2&password=b"},
                                         {"escape without digits", "username=%zz"},
                                         {"pair without =", "username"},
                                         {"empty name", "=value"},
                                         {"not UTF-8", "username=%ff%fe"},
                                         {"oversized form", "username=" + std::string(9000, 'a'), 413}}) {
    auto reply = postForm(api("users/login/"), c.body);
    EXPECT_EQ(reply.status, c.status) << c.what;
    EXPECT_FALSE(reply.message().empty()) << c.what;
    EXPECT_EQ(get(api("site-settings/")).status, 200) << "still serving after " << c.what;
  }

  // These 2,097,152 bytes are not valid JSON either, so 413 rather than 400 shows that the size
  // decides before the content is parsed.
  auto huge = toReply(client->Post(api("users/login/"), std::string(2 << 20, '{'), "application/json"));
  EXPECT_EQ(huge.status, 413);
  // A new client keeps the next check independent of the connection on which the large body was
  // refused.
  client = std::make_unique<httplib::Client>("127.0.0.1", service->port());
  EXPECT_EQ(get(api("site-settings/")).status, 200);

  // The path itself is valid; the 10,000 characters of query are what make the address too long.
  auto longAddress = get(api("site-settings/") + "?q=" + std::string(10000, 'a'));
  EXPECT_EQ(longAddress.status, 400) << longAddress.raw;
  EXPECT_FALSE(longAddress.message().empty());
  client = std::make_unique<httplib::Client>("127.0.0.1", service->port());
  EXPECT_EQ(get(api("site-settings/")).status, 200);

  EXPECT_EQ(get(api("site-settings/") + "?name=%ff").status, 400) << "query that is not UTF-8";

  // The array is never closed, so the body is small enough but does not parse.
  auto badJson = toReply(client->Post(api("users/login/"), "[1,2", "application/json"));
  EXPECT_EQ(badJson.status, 400);
}

TEST_F(ServerTest, ReadsFieldsFromEveryBodyKind) {
  // Each item holds name, content, file name and content type. The photo is a file part that
  // sign-in has no use for, and the text fields must still be found beside it.
  httplib::MultipartFormDataItems parts{{"username", "diner@yumbora.test", "", ""},
                                        {"password", "demo-diner-1", "", ""},
                                        {"role_id", "5", "", ""},
                                        {"photo", "\x89PNG", "photo.jpeg", "image/jpeg"}};
  EXPECT_EQ(toReply(client->Post(api("users/login/"), parts)).status, 200) << "multipart fields";
  // role_id is a JSON number here and text in the two form kinds; sign-in has to accept both.
  EXPECT_EQ(toReply(client->Post(api("users/login/"),
                                 R"({"username":"diner@yumbora.test","password":"demo-diner-1","role_id":5})",
                                 "application/json"))
                .status,
            200)
      << "JSON body";
  // %40 must be decoded to @, or the username would match no account.
  EXPECT_EQ(postForm(api("users/login/"), "username=diner%40yumbora.test&password=demo-diner-1&role_id=5").status, 200)
      << "form body";
  EXPECT_EQ(toReply(client->Post(api("users/login/"), "username=x", "text/plain")).status, 400) << "unknown body kind";
}

TEST_F(ServerTest, ScriptedAnswersTakeThePlaceOfTheEndpoint) {
  struct Case {
    const char* what;
    ScriptedAnswer script;
    int status;
    // Compared with Reply::body as a whole: nullopt expects that a 200 body could not be restored,
    // while for other statuses the body is taken as sent.
    std::optional<std::string> restored;  // what the app would parse
  };
  const std::string json = R"({"message":"scripted"})";
  for (const auto& c : std::vector<Case>{
           {"error status", {.status = 503, .body = json}, 503, json},
           {"200 sealed", {.status = 200, .body = json}, 200, json},
           {"200 plain is not restorable",
            {.status = 200, .kind = ScriptedAnswer::BodyKind::Plain, .body = json},
            200,
            std::nullopt},
           {"plain error", {.status = 500, .kind = ScriptedAnswer::BodyKind::Plain, .body = "<html>"}, 500, "<html>"},
       }) {
    // Every case scripts the same endpoint, so each new script has to replace the one before it.
    service->testScript().set("site-settings/", c.script);
    auto reply = get(api("site-settings/"));
    EXPECT_EQ(reply.status, c.status) << c.what;
    EXPECT_EQ(reply.body, c.restored) << c.what;
  }

  // This differs from the plain 200 above: the body passes restoration, and the failure comes only
  // when the restored text is parsed.
  service->testScript().set("site-settings/",
                            {.status = 200, .kind = ScriptedAnswer::BodyKind::Malformed, .body = json});
  auto malformed = get(api("site-settings/"));
  ASSERT_TRUE(malformed.body) << "restores";
  EXPECT_TRUE(malformed.json.is_discarded()) << "but does not parse: " << *malformed.body;

  service->testScript().set("site-settings/", {.dropConnection = true});
  // The result is false when no HTTP answer arrived at all, which separates a dropped connection
  // from an error status.
  EXPECT_FALSE(client->Get(api("site-settings/"))) << "dropped";

  // With times set to 1 the first request uses the script up and the second reaches the real
  // endpoint.
  service->testScript().set("site-settings/", {.status = 502, .body = json, .times = 1});
  EXPECT_EQ(get(api("site-settings/")).status, 502);
  EXPECT_EQ(get(api("site-settings/")).status, 200) << "used up after one answer";

  // The trailing star makes the script match by prefix, so it also answers for restaurants/12.
  service->testScript().set("restaurants/*", {.status = 418, .body = json});
  EXPECT_EQ(get(api("restaurants/12")).status, 418) << "prefix script";
  service->testScript().clearAll();
  // Only the scripted status is ruled out, so the test does not depend on whether the seed has a
  // restaurant 12.
  EXPECT_NE(get(api("restaurants/12")).status, 418);
}

TEST_F(ServerTest, ScriptsCanBeSetOverHttp) {
  // The body is given as a JSON object here, not as text as in the C++ scripts. The single use is
  // spent by the request below, so the next script starts from an unscripted endpoint.
  auto set = client->Post("/test-mode/script",
                          R"({"endpoint":"dietaries/","status":500,"body":{"message":"over http"},"times":1})",
                          "application/json");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->status, 204);
  auto reply = get(api("dietaries/"));
  EXPECT_EQ(reply.status, 500);
  EXPECT_EQ(reply.message(), "over http");

  // This script has no "times"; the 200 further down therefore shows that "clear" removed it.
  auto clear = client->Post("/test-mode/script", R"({"endpoint":"dietaries/","status":503})", "application/json");
  EXPECT_EQ(clear->status, 204);
  EXPECT_EQ(client->Post("/test-mode/script", R"({"endpoint":"dietaries/","clear":true})", "application/json")->status,
            204);
  EXPECT_EQ(get(api("dietaries/")).status, 200) << "cleared";

  // A status must be a number; the text "500" is refused, not converted.
  auto refused = client->Post("/test-mode/script", R"({"endpoint":"dietaries/","status":"500"})", "application/json");
  EXPECT_EQ(refused->status, 400);
}

// Built without the fixture, whose options() turn test mode on; here testMode keeps its default.
TEST(ServiceOutsideTestMode, IgnoresScripts) {
  TempFolder data;
  ServiceOptions options;
  options.dataDir = data.path();
  options.passwordIterations = 1000;
  Service service(options);
  service.start();
  // The script is set directly on the object, so the endpoint's normal answer below shows that
  // scripts are ignored when answering, not merely that the HTTP route is closed.
  service.testScript().set("site-settings/", {.status = 500});
  httplib::Client client("127.0.0.1", service.port());
  EXPECT_EQ(client.Get(std::string(yumbora::config::apiPath()) + "site-settings/")->status, 200);
  EXPECT_EQ(client.Post("/test-mode/script", R"({"endpoint":"x"})", "application/json")->status, 404);
}

// Uses ServiceTest directly, since ServerTest would already have started a service on the same
// data folder.
TEST_F(ServiceTest, ARequestSentBeforeTheDataIsOpenIsAnsweredOnceItIs) {
  Service service(options());
  // Binding gives the service its port before start() opens the data, so a client can connect in
  // between.
  service.bindPort();
  ASSERT_GT(service.port(), 0);
  EXPECT_FALSE(std::filesystem::exists(data.path() / "service.sqlite")) << "binding opened no data";
  // Sent to the bound port before anything serves it: it waits in the backlog.
  auto asked = std::async(std::launch::async, [port = service.port()] {
    httplib::Client client("127.0.0.1", port);
    // Opening and seeding the data may take a while on a loaded machine; the answer is waited for however long.
    client.set_read_timeout(120, 0);
    auto reply = client.Get(std::string(yumbora::config::apiPath()) + "site-settings/");
    return reply ? reply->status : -1;
  });
  // start() runs while the other thread may already be waiting for its answer; get() then blocks
  // until that thread has one, or -1 if the request failed.
  service.start();
  EXPECT_EQ(asked.get(), 200);
  EXPECT_EQ(service.baseUrl(), "http://127.0.0.1:" + std::to_string(service.port())) << "start kept the bound port";
}

}  // namespace server_tests
}  // namespace standin::testing
