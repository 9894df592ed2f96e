// What one client may do to the others by flooding the service: bodies that inflate, long reads that keep
// others waiting, answers kept for every variation of a request.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "Codings.h"
#include "RawConnection.h"
#include "ServiceFixture.h"
#include "service/AnswerCipher.h"
#include "service/ChatEndpoints.h"
#include "service/PushChannel.h"
#include "service/SealedAnswerCache.h"

namespace standin::testing {
namespace flood_tests {

// A whole picture of one pixel.
const std::string kPng =
    *base64Decode("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");

class FloodTest : public ServiceTest {};

// A few KB that inflate to megabytes: refused by their coding before any of it is inflated, however the
// coding is spelt; a body in no coding at all is read as ever.
TEST_F(FloodTest, ACodedBodyIsRefusedBeforeItIsInflated) {
  startService();
  const std::string form = "username=diner%40yumbora.test&password=" + std::string(4 << 20, 'a');
  const auto gzip = gzipped(form, 15 + 16);
  const auto deflate = gzipped(form, 15);
  const auto br = brotli(form);
  ASSERT_LT(gzip.size(), 8u << 10);
  ASSERT_LT(br.size(), 8u << 10);
  struct Case {
    const char* coding;
    const std::string* body;
    int status;
  } cases[] = {
      {"gzip", &gzip, 415},       {"GZip", &gzip, 415},     {"x-gzip", &gzip, 415},   {"br", &br, 415},
      {"deflate", &deflate, 415}, {"gzip, br", &gzip, 415}, {"identity", nullptr, 0},
  };
  const std::string plain = "username=diner%40yumbora.test&password=wrong";
  for (const auto& c : cases) {
    const auto& body = c.body ? *c.body : plain;
    RawConnection connection(service->port());
    ASSERT_TRUE(connection.connected());
    connection.send("POST " + api("users/login/") +
                    " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                    "Content-Encoding: " +
                    c.coding + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                    body);
    auto answer = connection.receive("\r\n\r\n");
    auto status = answer.substr(9, 3);
    if (c.status != 0)
      EXPECT_EQ(status, std::to_string(c.status)) << c.coding << ": " << answer.substr(0, 200);
    else
      EXPECT_NE(status, "415") << c.coding;
  }
  EXPECT_TRUE(stillServes());
}

// A client that takes coded answers cannot make the service code them: brotli at its best quality costs the
// service far more than the answer; every answer goes as it is, whatever the client accepts.
TEST_F(FloodTest, AnswersGoInNoCodingWhateverTheClientAccepts) {
  startService();
  for (const char* accepted : {"br", "gzip", "gzip, deflate, br", "*", "BR;q=1.0"}) {
    RawConnection connection(service->port());
    ASSERT_TRUE(connection.connected());
    connection.send("GET " + api("site-settings/") + " HTTP/1.1\r\nHost: x\r\nAccept-Encoding: " + accepted +
                    "\r\nAccept-Encoding: br\r\nConnection: close\r\n\r\n");
    auto answer = connection.receive("\r\n\r\n");
    ASSERT_GE(answer.size(), 12u) << accepted;
    EXPECT_EQ(answer.substr(9, 3), "200") << accepted << ": " << answer.substr(0, 200);
    std::string head = answer.substr(0, answer.find("\r\n\r\n"));
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(head.find("content-encoding"), std::string::npos) << accepted << ": " << head;
  }
  EXPECT_TRUE(stillServes());
}

// One diner reading a long conversation over and over, on several connections at once, keeps nobody else's
// read waiting: the worst of another client's answers stays short.
TEST_F(FloodTest, LongReadsOfOneDinerKeepNoOtherReadWaiting) {
  startService();
  ASSERT_EQ(signIn().status, 200);
  constexpr int kMessages = 300;
  for (int i = 0; i < kMessages; ++i) {
    auto reply = toReply(client->Post(
        "/test-mode/chat/reply",
        httplib::Params{
            {"customer_id", "1"}, {"restaurant_id", "13"}, {"push", "0"}, {"message", "Reply " + std::to_string(i)}}));
    ASSERT_EQ(reply.status, 200) << reply.raw;
  }
  const httplib::Params thread{{"customer_id", "1"}, {"restaurant_id", "13"}, {"last_id", "0"}};
  auto first = get(api("order-help/"), thread);
  ASSERT_EQ(first.status, 200) << first.raw;
  // A page at a time; the next page follows the last message shown.
  ASSERT_EQ(first.json.size(), kMessagesPerAnswer);
  auto next = get(api("order-help/"),
                  {{"customer_id", "1"}, {"restaurant_id", "13"}, {"last_id", first.json.back()["id"].dump()}});
  ASSERT_EQ(next.status, 200);
  EXPECT_GT(next.json.size(), 0u);
  EXPECT_GT(next.json.front()["id"].get<std::int64_t>(), first.json.back()["id"].get<std::int64_t>());

  std::atomic<bool> done{false};
  std::atomic<int> floodAnswers{0};
  std::atomic<int> floodsEnded{0};
  std::vector<std::thread> flood;
  for (int i = 0; i < 4; ++i)
    flood.emplace_back([&] {
      httplib::Client reader("127.0.0.1", service->port());
      reader.set_read_timeout(30, 0);
      httplib::Headers headers{{"x-token", token}};
      for (int round = 0; round < 2000 && !done; ++round)
        if (auto result = reader.Get(api("order-help/"), thread, headers); result && result->status == 200)
          ++floodAnswers;
      ++floodsEnded;
    });
  // The flood is under way before the other client is timed.
  while (floodAnswers < 4) std::this_thread::yield();
  httplib::Client other("127.0.0.1", service->port());
  other.set_read_timeout(30, 0);
  // A reader kept waiting waits on every answer for seconds. A busy machine can hold up any one answer for a
  // moment, so the other client's worst answer is taken in up to three rounds of 30, and the best round counts.
  auto bestWorst = std::chrono::steady_clock::duration::max();
  int answered = 0, rounds = 0;
  for (; rounds < 3 && bestWorst >= std::chrono::milliseconds(50); ++rounds) {
    std::chrono::steady_clock::duration worst{};
    for (int i = 0; i < 30; ++i) {
      auto start = std::chrono::steady_clock::now();
      auto result = other.Get(api("site-settings/"));
      worst = std::max(worst, std::chrono::steady_clock::now() - start);
      if (!result || result->status != 200) break;
      ++answered;
    }
    bestWorst = std::min(bestWorst, worst);
  }
  const bool floodLasted = floodsEnded == 0;
  done = true;
  for (auto& reader : flood) reader.join();
  EXPECT_EQ(answered, 30 * rounds) << "every read answered";
  EXPECT_TRUE(floodLasted) << "the flood ran all the while";
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(bestWorst).count(), 50);
}

// Reading a conversation marks the restaurant's messages read, after the answer and in a change of its own.
TEST_F(FloodTest, ReadingAConversationStillMarksItsMessagesRead) {
  startService();
  ASSERT_EQ(signIn().status, 200);
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(toReply(client->Post(
                          "/test-mode/chat/reply",
                          httplib::Params{
                              {"customer_id", "1"}, {"restaurant_id", "13"}, {"push", "0"}, {"message", "Ready soon"}}))
                  .status,
              200);
  auto unread = [&] {
    auto threads = get(api("order-help/"), {{"customer_id", "1"}, {"restaurant_group", "1"}, {"nopaginate", "1"}}).json;
    for (const auto& thread : threads)
      if (thread["restaurant_id"] == "13") return thread["unread_count_restaurant"].get<std::int64_t>();
    return std::int64_t{-1};
  };
  EXPECT_GE(unread(), 3);
  ASSERT_EQ(get(api("order-help/"), {{"customer_id", "1"}, {"restaurant_id", "13"}}).status, 200);
  EXPECT_EQ(unread(), 0);
}

// Kept answers stay within their budget of bytes however many variations are asked for, newest kept first.
TEST(SealedAnswerCacheTest, KeptAnswersStayWithinTheirBytes) {
  constexpr std::size_t kBudget = 1 << 20;
  SealedAnswerCache cache(kBudget);
  const std::string answer(10'000, 'x');
  for (int i = 0; i < 4096; ++i) cache.keep("GET /nearby|junk=" + std::to_string(i), 1, answer);
  EXPECT_LE(cache.bytes(), kBudget);
  EXPECT_GT(cache.bytes(), kBudget / 2);
  EXPECT_TRUE(cache.find("GET /nearby|junk=4095", 1));
  EXPECT_FALSE(cache.find("GET /nearby|junk=0", 1));
  // An answer made from older data is dropped when asked for, and its bytes with it.
  const auto before = cache.bytes();
  EXPECT_FALSE(cache.find("GET /nearby|junk=4095", 2));
  EXPECT_LT(cache.bytes(), before);
  // One answer larger than its share is not kept at all.
  cache.keep("GET /big", 1, std::string(kBudget / 4, 'y'));
  EXPECT_FALSE(cache.find("GET /big", 1));
}

// An answer is kept when its key is built a second time while it is remembered: answers for keys that never
// come back (a new position each time) are not copied in, and the keys remembered stay within their number.
TEST(SealedAnswerCacheTest, OnlyAnswersWhoseKeysComeBackAreKept) {
  SealedAnswerCache cache;
  const auto key = [](std::size_t i) { return "POST /nearby|latitude=" + std::to_string(i); };
  for (std::size_t i = 0; i < 2 * SealedAnswerCache::kRememberedKeys; ++i) EXPECT_FALSE(cache.repeats(key(i)));
  EXPECT_TRUE(cache.repeats(key(2 * SealedAnswerCache::kRememberedKeys - 1))) << "built again soon after";
  EXPECT_FALSE(cache.repeats(key(0))) << "built again long after: remembered no more";
  EXPECT_TRUE(cache.repeats(key(0))) << "and the time after";
}

// Parameters a read does not know, and the slashes a client adds, key no other copy of its answer.
TEST(SealedAnswerCacheTest, UnknownParametersAndExtraSlashesShareOneKey) {
  const std::vector<std::string> known{"latitude", "longitude"};
  const Params plain{{"latitude", "51.5"}, {"longitude", "-0.1"}};
  struct Case {
    const char* name;
    const char* path;
    Params params;
    bool same;
  } cases[] = {
      {"as asked", "/api/restaurants/nearby", plain, true},
      {"a junk parameter", "/api/restaurants/nearby", {{"latitude", "51.5"}, {"longitude", "-0.1"}, {"x", "1"}}, true},
      {"extra slashes", "//api//restaurants/nearby/", plain, true},
      {"another position", "/api/restaurants/nearby", {{"latitude", "51.6"}, {"longitude", "-0.1"}}, false},
      {"another path", "/api/restaurants/offer-all", plain, false},
  };
  const auto reference = SealedAnswerCache::keyOf("GET", "/api/restaurants/nearby", std::nullopt, plain);
  for (auto c : cases) {
    SealedAnswerCache::keepOnly(known, c.params);
    EXPECT_EQ(SealedAnswerCache::keyOf("GET", c.path, std::nullopt, c.params) == reference, c.same) << c.name;
  }
  EXPECT_NE(SealedAnswerCache::keyOf("GET", "/api/restaurants/nearby", 7, plain), reference) << "another caller";
}

// Each route that takes a diner's new writes takes as many as a diner makes, then answers 429 with the
// seconds to wait, and takes them again once those have passed. Feedback needs no session: its address is
// limited. Pictures count towards uploads, whichever route brings them.
TEST_F(FloodTest, NewWritesPastADinersLimitWaitTheirTurn) {
  constexpr std::int64_t kFridayMorning = 1'800'000'000;  // 08:00 in London
  struct Case {
    const char* name;
    const char* path;
    bool signedIn;
    httplib::Params fields;
    bool picture;
    int accepted;
    std::int64_t window;
  } cases[] = {
      {"restaurant chat", "order-help/", true, {{"restaurant_id", "13"}, {"message", "Where is it?"}}, false, 20, 60},
      {"support chat", "chat/", true, {{"message", "Hello"}}, false, 20, 60},
      {"chat pictures", "order-help/", true, {{"restaurant_id", "13"}, {"is_attach", "1"}}, true, 10, 10 * 60},
      {"bookings",
       "bookings/",
       true,
       {{"restaurant_id", "2"},
        {"guest_count", "2"},
        {"booking_date", "16-Jan-2027"},
        {"booking_time", "07:30 PM"},
        {"customer_name", "Demo Diner"},
        {"booking_email", "diner@yumbora.test"},
        {"booking_phone", "07700900123"}},
       false,
       10,
       60 * 60},
      {"dine-in requests",
       "dine-in/requests/",
       true,
       {{"restaurant_code", "forno-rosso"}, {"table_number", "5"}, {"guest_count", "3"}},
       false,
       20,
       60 * 60},
      {"feedback without a session",
       "app-feedback/",
       false,
       {{"subject", "Hi"}, {"message", "Lovely"}},
       false,
       20,
       60 * 60},
      {"profile", "users/1", true, {{"first_name", "Demo"}, {"role_id", "5"}}, false, 30, 10 * 60},
      {"cash orders",
       "orders/",
       true,
       {{"restaurant_id", "1"},
        {"order_type", "pickup"},
        {"carts", R"([{"menu_id":6,"restaurant_id":1,"subaddons_name":"","quantity":2}])"},
        {"payment_method", "cod"},
        {"order_grand_total", "26.50"}},
       false,
       10,
       10 * 60},
      {"addresses",
       "address-book/",
       true,
       {{"zipcode", "YB1 2AB"}, {"flat_no", "1"}, {"address", "Market Street"}, {"title", "Home"}},
       false,
       10,
       10 * 60},
      {"saved cards",
       "cards/",
       true,
       {{"stripe_token_id", "pm_card_visa"}, {"customer_name", "Demo"}},
       false,
       5,
       10 * 60},
  };
  for (const auto& c : cases) {
    now = kFridayMorning;
    TempFolder fresh;
    auto o = options();
    o.dataDir = fresh.path();
    startService(o);
    token.clear();
    refreshToken.clear();
    if (c.signedIn) ASSERT_EQ(signIn().status, 200) << c.name;
    auto send = [&] {
      httplib::MultipartFormDataItems items;
      for (const auto& [name, value] : c.fields) items.push_back({name, value, "", ""});
      if (c.picture) items.push_back({"attach", kPng, "a.png", "image/png"});
      return toReply(client->Post(api(c.path), sessionHeaders(), items));
    };
    for (int i = 0; i < c.accepted; ++i) ASSERT_EQ(send().status, 200) << c.name << " #" << i;
    auto refused = send();
    EXPECT_EQ(refused.status, 429) << c.name;
    auto wait = std::atoll(refused.header("Retry-After").c_str());
    EXPECT_GT(wait, 0) << c.name;
    EXPECT_LE(wait, c.window) << c.name;
    // The wait is true: a moment before it ends the write is still refused, once it has passed it is taken.
    now += wait - 1;
    EXPECT_EQ(send().status, 429) << c.name << ": before the wait ends";
    now += 1;
    EXPECT_EQ(send().status, 200) << c.name << ": after the wait";
    service.reset();
  }
}

// Registrations from many addresses, or more than the channel keeps, make room with the devices of the
// addresses that hold the most, never the diner's phone of an address that holds one: its token still reaches
// it. An address registering device after device waits for its turn.
TEST_F(FloodTest, ADeviceThatPollsOutlastsARegistrationFlood) {
  startService();
  auto& pushes = service->neighbours().pushes;
  const auto phone = pushes.registerDevice("diners-phone", "127.0.0.1");
  ASSERT_FALSE(phone.empty());
  ASSERT_TRUE(pushes.poll(phone, 0, std::chrono::milliseconds(0)));
  for (std::size_t i = 0; i < PushChannel::kMaxDevices + 50; ++i) pushes.registerDevice("flood-" + std::to_string(i));
  EXPECT_LE(pushes.deviceCount(), PushChannel::kMaxDevices);
  EXPECT_TRUE(pushes.poll(phone, 0, std::chrono::milliseconds(0))) << "the diner's phone is still registered";
  EXPECT_TRUE(pushes.send(phone, Json{{"n", 1}}));

  for (int address = 2; address < 12; ++address) {
    int refused = 0;
    for (std::size_t i = 0; i <= PushChannel::kNewDevicesPerClient; ++i) {
      RawConnection connection(service->port(), address);
      const std::string body = R"({"installation_id":"a)" + std::to_string(address) + "-" + std::to_string(i) + "\"}";
      connection.send(
          "POST /push/v1/register HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: "
          "application/json\r\nContent-Length: " +
          std::to_string(body.size()) + "\r\n\r\n" + body);
      auto answer = connection.receive("\r\n\r\n");
      if (RawConnection::status(answer) == 429) {
        ++refused;
        EXPECT_NE(answer.find("Retry-After: "), std::string::npos);
      }
    }
    EXPECT_EQ(refused, 1) << "127.0.0." << address << " past its share";
  }
  EXPECT_TRUE(pushes.poll(phone, 0, std::chrono::milliseconds(0))) << "and after the addresses' flood";
}

// A crash between writing an upload and writing the record that names it leaves a file nothing names, or
// half of one: the next start removes them, and keeps every file a record names.
TEST_F(FloodTest, AStartRemovesUploadsNothingNames) {
  startService();
  ASSERT_EQ(signIn().status, 200);
  httplib::MultipartFormDataItems photo{{"image", kPng, "me.png", "image/png"}, {"role_id", "5", "", ""}};
  auto updated = toReply(client->Post(api("users/1"), sessionHeaders(), photo));
  ASSERT_EQ(updated.status, 200) << updated.raw;
  httplib::MultipartFormDataItems picture{
      {"restaurant_id", "13", "", ""}, {"is_attach", "1", "", ""}, {"attach", kPng, "a.png", "image/png"}};
  auto sent = toReply(client->Post(api("order-help/"), sessionHeaders(), picture));
  ASSERT_EQ(sent.status, 200) << sent.raw;
  std::vector<std::string> kept;
  for (const auto& link : {updated.json.value("image_url", ""), sent.json.value("image_url", "")}) {
    ASSERT_TRUE(link.starts_with(service->baseUrl())) << link;
    kept.push_back(link.substr(service->baseUrl().size()));
  }
  service.reset();

  const std::vector<std::filesystem::path> left{
      data.path() / "profile-photos" / "0123456789abcdef0123456789abcdef.png",
      data.path() / "profile-photos" / "fedcba9876543210fedcba9876543210.jpg.part",
      data.path() / "chat-uploads" / "0123456789abcdef0123456789abcdef.png",
      data.path() / "chat-uploads" / "fedcba9876543210fedcba9876543210.png.part"};
  for (const auto& path : left) std::ofstream(path, std::ios::binary) << kPng;
  startService();
  for (const auto& path : left) EXPECT_FALSE(std::filesystem::exists(path)) << path;
  for (const auto& path : kept) {
    auto served = client->Get(path);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200) << path;
  }
}

}  // namespace flood_tests
}  // namespace standin::testing
