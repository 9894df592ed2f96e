// Identical reads asked at the same moment reach the stand-in once and answer every asker; anything else is
// sent as asked. Each case sends two requests through the app's client while the stand-in holds their endpoint,
// so both are in flight together, or sends the second once the first has answered: before the main queue turned
// (it shares the answer), after it turned, or after a write (both go out).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "models/AccountRecords.h"
#include "models/BasketRecords.h"
#include "models/ListingRecords.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/InFlightReads.h"
#include "service/Service.h"
#include "tests/network/CompletionRecorder.h"

namespace yumbora::testing {
namespace in_flight_reads_tests {

using CartLines = std::vector<std::shared_ptr<UserCartModel>>;

class InFlightReadsTest : public NetworkTest {
protected:
  void SetUp() override {
    NetworkTest::SetUp();
    standin::ServiceOptions options;
    options.dataDir = directory_ / "service";
    options.passwordIterations = 1000;
    options.testMode = true;
    service_ = std::make_unique<standin::Service>(options);
    service_->start();
    AppConstants::setServiceRoot(service_->baseUrl());
    auto signIn = makeTypedResult<UserModel>();
    APIManager().requestBuilder<UserModel>(
        Json{{"username", "diner@yumbora.test"}, {"password", "demo-diner-1"}, {"role_id", 2}}, std::nullopt, {},
        AppConstants::loginURL(), HTTPMethod::POST, BodyType::formURLEncoded, false, signIn->completion(signIn));
    ASSERT_TRUE(runUntil([&] { return signIn->calls > 0; }));
    ASSERT_TRUE(signIn->record) << signIn->message;
    service_->heard().clear();
  }
  void TearDown() override {
    service_.reset();
    AppConstants::setServiceRoot("");
    NetworkTest::TearDown();
  }

  std::unique_ptr<standin::Service> service_;
};

// One request of a case: the endpoint under the API base, its method and parameters.
struct Ask {
  std::string endpoint;
  HTTPMethod method = HTTPMethod::GET;
  Json parameters = Json::object();
};

std::string urlOf(const Ask& ask) { return AppConstants::apiBase() + ask.endpoint; }

// Whatever record it is, what each completion saw: how often it ran, its message and whether a record came.
struct Outcome {
  std::atomic<int> calls{0};
  std::mutex mutex;
  std::string message;
  bool record = false;
};

template <class T>
void sendRecording(const Ask& ask, const std::shared_ptr<Outcome>& outcome) {
  APIManager().requestBuilder<T>(ask.parameters, std::nullopt, {}, urlOf(ask), ask.method, BodyType::formURLEncoded,
                                 false, [outcome](std::string message, std::optional<T> record, std::optional<Json>) {
                                   {
                                     std::lock_guard lock(outcome->mutex);
                                     outcome->message = std::move(message);
                                     outcome->record = record.has_value();
                                   }
                                   ++outcome->calls;
                                   wakeMainLoop();
                                 });
}

void send(const Ask& ask, const std::shared_ptr<Outcome>& outcome) {
  if (ask.endpoint == "restaurants/nearby/")
    sendRecording<RestaurantListModel>(ask, outcome);
  else
    sendRecording<CartLines>(ask, outcome);
}

const Json kCartRead{{"customer_id", "1"}, {"nopaginate", "1"}};
const Json kNearbyRead{{"postcode", "YB1 2AB"}, {"latitude", 51.5072}, {"longitude", -0.1276}, {"customer_id", "1"}};

// When the second request is sent.
enum class Second {
  inFlight,
  // The first's completion ran (on the callback queue) and the main queue has not turned since.
  answeredBeforeTheMainQueueTurned,
  answeredAndTheMainQueueTurned,
  // As answeredBeforeTheMainQueueTurned, with a write sent between the two.
  answeredThenAWrite,
};

// The first's completion ran, waited for without turning the main queue.
bool answeredWithoutTurning(const Outcome& outcome) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (outcome.calls == 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST_F(InFlightReadsTest, AReadJoinsAnIdenticalOneInFlightAndEveryAskerHearsTheOneAnswerOnce) {
  struct Case {
    const char* name;
    Ask first, second;
    // The endpoint both are held at, as the stand-in names it, and what it answers first (none: its own answer).
    std::string held;
    std::optional<Json> scripted;
    Second when = Second::inFlight;
    std::size_t heard;  // requests the stand-in's route answered itself
    bool recorded;      // both completions came with a record
  };
  const Json failure{{"status", 500}, {"body", {{"message", "The kitchen is closed"}}}, {"times", 1}};
  const Case cases[] = {
      {"the same cart read",
       {"cart/", HTTPMethod::GET, kCartRead},
       {"cart/", HTTPMethod::GET, kCartRead},
       "cart*",
       std::nullopt,
       Second::inFlight,
       1,
       true},
      {"the same nearby search",
       {"restaurants/nearby/", HTTPMethod::POST, kNearbyRead},
       {"restaurants/nearby/", HTTPMethod::POST, kNearbyRead},
       "restaurants/nearby*",
       std::nullopt,
       Second::inFlight,
       1,
       true},
      {"a read with other parameters",
       {"cart/", HTTPMethod::GET, kCartRead},
       {"cart/", HTTPMethod::GET, Json{{"customer_id", "1"}}},
       "cart*",
       std::nullopt,
       Second::inFlight,
       2,
       true},
      {"a read once the same one answered, before the main queue turned",
       {"cart/", HTTPMethod::GET, kCartRead},
       {"cart/", HTTPMethod::GET, kCartRead},
       "",
       std::nullopt,
       Second::answeredBeforeTheMainQueueTurned,
       1,
       true},
      {"a read once the same one answered and the main queue turned",
       {"cart/", HTTPMethod::GET, kCartRead},
       {"cart/", HTTPMethod::GET, kCartRead},
       "",
       std::nullopt,
       Second::answeredAndTheMainQueueTurned,
       2,
       true},
      {"a read once the same one answered and a write was sent",
       {"cart/", HTTPMethod::GET, kCartRead},
       {"cart/", HTTPMethod::GET, kCartRead},
       "",
       std::nullopt,
       Second::answeredThenAWrite,
       2,
       true},
      {"a POST that changes something",
       {"cart/cart-bulk/", HTTPMethod::POST, Json{{"carts", "[]"}}},
       {"cart/cart-bulk/", HTTPMethod::POST, Json{{"carts", "[]"}}},
       "cart/cart-bulk*",
       std::nullopt,
       Second::inFlight,
       2,
       true},
      // Scripted once: a second request sent on its own would have the real answer.
      {"a failed read",
       {"cart/", HTTPMethod::GET, kCartRead},
       {"cart/", HTTPMethod::GET, kCartRead},
       "cart*",
       failure,
       Second::inFlight,
       0,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service_->heard().clear();
    if (c.scripted) service_->testScript().set("cart*", *standin::ScriptedAnswer::fromJson(*c.scripted));
    if (!c.held.empty()) service_->testScript().hold(c.held);
    auto first = std::make_shared<Outcome>(), second = std::make_shared<Outcome>(), write = std::make_shared<Outcome>();
    send(c.first, first);
    if (c.when == Second::answeredAndTheMainQueueTurned) {
      ASSERT_TRUE(runUntil([&] { return first->calls > 0; }));
      settle();
    } else if (c.when != Second::inFlight) {
      ASSERT_TRUE(answeredWithoutTurning(*first));
    }
    if (c.when == Second::answeredThenAWrite) send({"cart/cart-bulk/", HTTPMethod::POST, Json{{"carts", "[]"}}}, write);
    send(c.second, second);
    if (!c.held.empty()) service_->testScript().release(c.held);
    ASSERT_TRUE(runUntil([&] {
      return first->calls > 0 && second->calls > 0 && (c.when != Second::answeredThenAWrite || write->calls > 0);
    }));
    settle();
    service_->testScript().clearAll();

    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 1);
    EXPECT_EQ(first->record, c.recorded) << first->message;
    EXPECT_EQ(second->record, c.recorded) << second->message;
    EXPECT_EQ(first->message, second->message);
    if (c.scripted) EXPECT_EQ(second->message, "The kitchen is closed");
    std::size_t heard = 0;
    for (const auto& request : service_->heard().all())
      if (request.path == c.first.endpoint || request.path + "/" == c.first.endpoint) ++heard;
    EXPECT_EQ(heard, c.heard);
  }
}

TEST(InFlightReads, ReadsAreGetsAndTheNearbySearchButNeverALongPoll) {
  AppConstants::setServiceRoot("http://127.0.0.1:9");
  struct Case {
    std::string method, url;
    bool longPoll;
    bool read;
  };
  const Case cases[] = {
      {"GET", AppConstants::apiBase() + "cart/", false, true},
      {"POST", AppConstants::nearbyRestaurantsURL(), false, true},
      {"POST", AppConstants::apiBase() + "cart/cart-bulk/", false, false},
      {"DELETE", AppConstants::apiBase() + "cart/", false, false},
      {"GET", AppConstants::apiBase() + "push/", true, false},
  };
  for (const auto& c : cases) {
    platform::net::URLRequest request(c.url);
    request.setHTTPMethod(c.method);
    request.setWaitsForEvents(c.longPoll);
    EXPECT_EQ(InFlightReads::isRead(request), c.read) << c.method << " " << c.url;
  }
  AppConstants::setServiceRoot("");
}

}  // namespace in_flight_reads_tests
}  // namespace yumbora::testing
