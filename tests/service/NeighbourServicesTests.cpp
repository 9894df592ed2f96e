/*
 * Drives the push, remote configuration and store lookup endpoints over HTTP, and reaches the same
 * running service through neighbours() where a test needs its inner side. Push tests register an
 * installation for a token and then poll with it, while the /test-mode paths script what the
 * services answer. Requests that wait are held open on a second thread with a client of its own,
 * while the main thread sends a push, changes a value or stops the service.
 */
#include <thread>

#include "ServiceFixture.h"
#include "config/BuildConfig.h"
#include "service/NeighbourServices.h"

namespace standin::testing {
namespace neighbour_services_tests {

// The push, remote configuration and store lookup services answer plain JSON.
struct NeighbourServicesTest : ServiceTest {
  void SetUp() override { startService(); }

  struct Plain {
    // Stays 0 when no reply came at all, so a check against an HTTP status fails instead of
    // reading an empty result.
    int status = 0;
    Json json;
  };
  static Plain plain(const httplib::Result& result) {
    if (!result) return {};
    // The last argument turns exceptions off: a body that is not JSON, such as an empty one, gives
    // a discarded value and the status can still be checked.
    return {result->status, Json::parse(result->body, nullptr, false)};
  }
  Plain plainGet(const std::string& path, const httplib::Params& query = {}) {
    return plain(client->Get(path, query, httplib::Headers{}));
  }
  Plain plainPost(const std::string& path, const Json& body) {
    return plain(client->Post(path, body.dump(), "application/json"));
  }
  // Registering the same installation again returns its present token, so tests also use this to
  // see whether a token has changed.
  std::string registerDevice(const std::string& installation) {
    auto reply = plainPost("/push/v1/register", Json{{"installation_id", installation}});
    EXPECT_EQ(reply.status, 200);
    return reply.json.value("token", "");
  }
  // "after" is the highest push id already seen and acknowledges everything up to it; 0
  // acknowledges nothing. "wait" is in seconds, and 0 answers at once.
  Plain poll(const std::string& token, std::int64_t after = 0, int wait = 0) {
    return plainGet("/push/v1/poll",
                    {{"token", token}, {"after", std::to_string(after)}, {"wait", std::to_string(wait)}});
  }
  // Sends made here go straight to the channel, without HTTP or the test-mode paths.
  PushChannel& pushes() { return service->neighbours().pushes; }
};

TEST_F(NeighbourServicesTest, ADeviceRegistersForOneTokenPerInstallation) {
  auto token = registerDevice("install-a");
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(registerDevice("install-a"), token);
  EXPECT_NE(registerDevice("install-b"), token);

  // The id must be present, not empty, text, and shorter than these 129 characters.
  for (const auto& body : {Json::object(), Json{{"installation_id", ""}}, Json{{"installation_id", 5}},
                           Json{{"installation_id", std::string(129, 'x')}}}) {
    auto reply = plainPost("/push/v1/register", body);
    EXPECT_EQ(reply.status, 400) << body;
    EXPECT_TRUE(reply.json.contains("message"));
  }
  // Posted through the client itself, because plainPost would dump the text as a valid JSON
  // string.
  EXPECT_EQ(plain(client->Post("/push/v1/register", "not json", "application/json")).status, 400);
}

TEST_F(NeighbourServicesTest, APollTakesWhatWaitsAndAcknowledgesWhatItSaw) {
  auto token = registerDevice("install-a");
  EXPECT_EQ(poll(token).status, 204) << "nothing waiting: an empty answer";
  auto first = pushes().send(token, Json{{"n", 1}});
  auto second = pushes().send(token, Json{{"n", 2}});
  // Both ids are dereferenced below, so the test has to end here if either send gave none.
  ASSERT_TRUE(first && second);

  auto reply = poll(token);
  ASSERT_EQ(reply.status, 200);
  ASSERT_EQ(reply.json["pushes"].size(), 2u);
  EXPECT_EQ(reply.json["pushes"][0]["id"], *first);
  EXPECT_EQ(reply.json["pushes"][1]["payload"]["n"], 2);
  // Not acknowledged yet: the same pushes come again; acknowledged, they are gone.
  EXPECT_EQ(poll(token).json["pushes"].size(), 2u);
  // Acknowledging the first push leaves only the second; acknowledging the second empties the
  // queue.
  EXPECT_EQ(poll(token, *first).json["pushes"].size(), 1u);
  EXPECT_EQ(poll(token, *second).status, 204);

  EXPECT_EQ(poll("unknown").status, 404);
  // A missing token, a negative "after" and a "wait" that is no number are malformed requests and
  // get 400, unlike the well-formed but unknown token above.
  for (const auto& query : std::vector<httplib::Params>{
           {{"after", "0"}}, {{"token", token}, {"after", "-1"}}, {{"token", token}, {"wait", "soon"}}})
    EXPECT_EQ(plainGet("/push/v1/poll", query).status, 400);
}

TEST_F(NeighbourServicesTest, AWaitingPollIsAnsweredByTheNextPushAndTheQueueKeepsTheNewest) {
  auto token = registerDevice("install-a");
  Plain answered;
  std::thread waiting([&] {
    httplib::Client other("127.0.0.1", service->port());
    answered = plain(other.Get("/push/v1/poll", {{"token", token}, {"wait", "25"}}, httplib::Headers{}));
  });
  // The push may come before or during the poll's wait; either way the poll carries it.
  pushes().sendBookingStatus(token, 9, "Confirmed");
  // answered is written by the other thread and may be read only after this join.
  waiting.join();
  ASSERT_EQ(answered.status, 200);
  auto payload = answered.json["pushes"][0]["payload"];
  // "data" is JSON packed into a string and has to be parsed a second time. The order number 9
  // arrives as the text "9".
  EXPECT_EQ(Json::parse(payload["data"].get<std::string>()),
            (Json{{"order_id", "9"}, {"type", "booking"}, {"booking_status", "Confirmed"}}));
  EXPECT_EQ(payload["aps"]["alert"]["title"], "Booking update");

  std::int64_t last = 0;
  // The booking push was never acknowledged and still waits, so 61 pushes compete for the queue.
  // The oldest are dropped: the booking and 0 to 9 go, and 10 to 59 stay, which makes 50.
  for (int i = 0; i < 60; ++i) last = *pushes().send(token, Json{{"n", i}});
  auto reply = poll(token);
  // Adding 0 passes a plain value, so that the macro does not bind a reference to the static
  // member.
  ASSERT_EQ(reply.json["pushes"].size(), PushChannel::kQueueLimit + 0);
  EXPECT_EQ(reply.json["pushes"].back()["id"], last);
  EXPECT_EQ(reply.json["pushes"].front()["payload"]["n"], 10);
}

TEST_F(NeighbourServicesTest, StoppingTheServiceEndsAWaitingPoll) {
  auto token = registerDevice("install-a");
  // Built before the stop, while the port can still be asked of a running service.
  httplib::Client other("127.0.0.1", service->port());
  std::thread waiting([&] { other.Get("/push/v1/poll", {{"token", token}, {"wait", "25"}}, httplib::Headers{}); });
  // Whether the poll is already waiting or not, stop() returns and the poll ends.
  service->stop();
  waiting.join();
  // The service object outlives its stop and still knows the token: the poll gives an empty list,
  // not an empty result.
  EXPECT_EQ(pushes().poll(token, 0, std::chrono::seconds(25))->size(), 0u) << "a closed channel waits no more";
}

TEST_F(NeighbourServicesTest, TestModeSendsAnyPayloadToOneDeviceOrToAll) {
  auto a = registerDevice("install-a");
  auto b = registerDevice("install-b");
  // A payload may be any JSON value, here a bare string, and reaches the device unchanged.
  auto one = plainPost("/test-mode/push/send", Json{{"token", a}, {"payload", "unparseable text"}});
  ASSERT_EQ(one.status, 200);
  EXPECT_EQ(one.json["sent"].size(), 1u);
  EXPECT_EQ(poll(a).json["pushes"][0]["payload"], "unparseable text");

  // Without a token the push goes to every registered device, here both. It is the first one b
  // receives, hence index 0 below.
  auto all = plainPost("/test-mode/push/send", Json{{"payload", {{"data", {{"type", "quillmerechat"}}}}}});
  ASSERT_EQ(all.status, 200);
  EXPECT_EQ(all.json["sent"].size(), 2u);
  EXPECT_EQ(poll(b).json["pushes"][0]["payload"]["data"]["type"], "quillmerechat");

  EXPECT_EQ(plainPost("/test-mode/push/send", Json{{"token", "nobody"}, {"payload", 1}}).status, 404);
  EXPECT_EQ(plainPost("/test-mode/push/send", Json{{"token", a}}).status, 400);
  EXPECT_EQ(plainPost("/test-mode/push/send", Json{{"token", 5}, {"payload", 1}}).status, 400);

  auto devices = plainGet("/test-mode/push/devices");
  EXPECT_EQ(devices.json["tokens"].size(), 2u);
  // Rotating ends the old token at once. The installation gets a new one when it registers again,
  // and the old token cannot be rotated twice.
  ASSERT_EQ(plainPost("/test-mode/push/rotate", Json{{"token", a}}).status, 204);
  EXPECT_EQ(poll(a).status, 404) << "a rotated token is refused";
  EXPECT_NE(registerDevice("install-a"), a);
  EXPECT_EQ(plainPost("/test-mode/push/rotate", Json{{"token", a}}).status, 404);
}

TEST_F(NeighbourServicesTest, RemoteConfigurationServesItsTemplateAndAnnouncesChanges) {
  auto initial = plainGet("/remote-config/v1/template");
  ASSERT_EQ(initial.status, 200);
  EXPECT_EQ(initial.json["values"]["yumboura_version"], "1.0");
  // Later versions are counted from this one, so the test does not depend on where the service
  // starts.
  auto version = initial.json["version"].get<std::int64_t>();
  auto listen = [&](std::int64_t after) {
    return plainGet("/remote-config/v1/listen", {{"after", std::to_string(after)}, {"wait", "0"}});
  };
  EXPECT_EQ(listen(version).status, 204);

  // Two values in one request count as a single change: the version rises by one. The number 0 and
  // true are kept as "0" and "true".
  ASSERT_EQ(plainPost("/test-mode/remote-config", Json{{"values", {{"yumboura_version", 0}, {"banner", true}}}}).status,
            204);
  auto changed = listen(version);
  ASSERT_EQ(changed.status, 200);
  EXPECT_EQ(changed.json["version"], version + 1);
  auto now = plainGet("/remote-config/v1/template");
  EXPECT_EQ(now.json["values"], (Json{{"banner", "true"}, {"yumboura_version", "0"}})) << "values are texts";

  // A null removes the key, which is a change of its own and the second since the start.
  plainPost("/test-mode/remote-config", Json{{"values", {{"banner", nullptr}}}});
  EXPECT_FALSE(plainGet("/remote-config/v1/template").json["values"].contains("banner"));
  EXPECT_EQ(plainPost("/test-mode/remote-config", Json{{"values", "1.6"}}).status, 400);
  EXPECT_EQ(plainGet("/remote-config/v1/listen", {{"after", "x"}}).status, 400);

  // A listener already waiting hears of a change made from the service's own side.
  Plain heard;
  std::thread waiting([&] {
    httplib::Client other("127.0.0.1", service->port());
    // version + 2 covers the two accepted changes above, so only the coming one can answer this
    // listener.
    heard = plain(other.Get("/remote-config/v1/listen", {{"after", std::to_string(version + 2)}, {"wait", "25"}},
                            httplib::Headers{}));
  });
  service->neighbours().remoteConfig.set("yumboura_version", "1.6");
  waiting.join();
  EXPECT_EQ(heard.status, 200);
  EXPECT_EQ(service->neighbours().remoteConfig.value("yumboura_version"), "1.6");
}

TEST_F(NeighbourServicesTest, TheStoreLookupAnswersTheVersionOfAListedApp) {
  // Taken from the build's own configuration, as is the version expected below: the service lists
  // this app without being told to.
  auto bundle = std::string(yumbora::config::bundleIdentifier());
  auto lookup = [&](const std::string& id) { return plainGet("/lookup", {{"bundleId", id}}); };
  auto reply = lookup(bundle);
  ASSERT_EQ(reply.status, 200);
  EXPECT_EQ(reply.json["resultCount"], 1);
  EXPECT_EQ(reply.json["results"][0]["version"], std::string(yumbora::config::shortVersion()));
  EXPECT_EQ(lookup("com.example.other").json, (Json{{"resultCount", 0}, {"results", Json::array()}}));

  ASSERT_EQ(plainPost("/test-mode/store-lookup", Json{{"bundleId", bundle}, {"version", 1.6}}).status, 204);
  EXPECT_EQ(lookup(bundle).json["results"][0]["version"], 1.6) << "a number stays a number";
  // A null version takes the app off the list.
  plainPost("/test-mode/store-lookup", Json{{"bundleId", bundle}, {"version", nullptr}});
  EXPECT_EQ(lookup(bundle).json["resultCount"], 0);

  // From here every lookup returns this text as it stands, broken JSON included, so it is read
  // through the client and not parsed. A null "raw" restores the normal answers.
  plainPost("/test-mode/store-lookup", Json{{"raw", "{\"results\": [{\"vers"}});
  auto raw = client->Get("/lookup", {{"bundleId", bundle}}, httplib::Headers{});
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->body, "{\"results\": [{\"vers");
  plainPost("/test-mode/store-lookup", Json{{"raw", nullptr}});
  EXPECT_EQ(lookup("com.example.other").json["resultCount"], 0);

  // Leaving "version" out is refused, whereas an explicit null is a valid order to unlist the app.
  EXPECT_EQ(plainPost("/test-mode/store-lookup", Json{{"bundleId", bundle}}).status, 400);
  EXPECT_EQ(plainPost("/test-mode/store-lookup", Json{{"raw", 5}}).status, 400);
}

TEST_F(NeighbourServicesTest, OutsideTestModeNothingCanBeScripted) {
  // SetUp has already started a service with test mode on; this starts it anew without. The token
  // is registered afterwards, with the service that will be asked.
  auto o = options();
  o.testMode = false;
  startService(o);
  auto token = registerDevice("install-a");
  EXPECT_EQ(plainPost("/test-mode/push/send", Json{{"token", token}, {"payload", 1}}).status, 404);
  EXPECT_EQ(plainPost("/test-mode/remote-config", Json{{"values", Json::object()}}).status, 404);
  EXPECT_EQ(plainPost("/test-mode/store-lookup", Json{{"raw", "x"}}).status, 404);
  // The refused send left nothing in the device's queue.
  EXPECT_EQ(poll(token).status, 204);
}

}  // namespace neighbour_services_tests
}  // namespace standin::testing
