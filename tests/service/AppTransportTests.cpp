// The app's own transport and records against the running stand-in: every
// answer must restore, parse and decode.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <random>

#include "AppRestoration.h"
#include "ServiceFixture.h"
#include "models/AccountRecords.h"
#include "models/AddressRecords.h"
#include "models/BasketRecords.h"
#include "models/ListingRecords.h"
#include "models/MenuRecords.h"
#include "models/OfferRecords.h"
#include "models/RestaurantRecords.h"
#include "models/ReviewRecords.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/NetworkManager.h"
#include "network/SessionTokens.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ScriptedPathSource.h"
#include "platform/net/URLSession.h"
#include "platform/security/Keychain.h"
#include "platform/security/MemoryKeychain.h"
#include "service/AnswerWriter.h"

namespace standin::testing {
namespace app_transport_tests {

using yumbora::APIManager;
using yumbora::AppConstants;
using yumbora::BodyType;
using yumbora::HTTPMethod;

// What the callback of one request leaves for the test that waits on it. T is the record type the
// answer should decode to; record stays empty when decoding or the request fails, and message then
// goes into the test's failure text.
template <class T>
struct Outcome {
  // Read by the waiting loop without the mutex. It is raised after the other members are set, so a
  // count above zero means they are complete.
  std::atomic<int> calls{0};
  std::mutex mutex;
  std::string message;
  std::optional<T> record;
  std::optional<Json> json;
};

// Replaces the app's shared services (run loop binding, defaults, keychain, network state and
// service root) so that its real request code talks to the service started here. The order in
// SetUp matters: the network must count as reachable and the root address must be set before the
// first send.
class AppTransportTest : public ServiceTest {
protected:
  void SetUp() override {
    platform::foundation::RunLoop::main().bindToCurrentThread();
    // Keeps the app's defaults in the test's own data directory rather than at the standard path.
    platform::foundation::UserDefaults::setStandardPath(data.path() / "app-defaults.sqlite");
    // A new in-memory keychain for each test, so session tokens saved by one test are not found by
    // the next.
    platform::security::Keychain::replaceShared(std::make_unique<platform::security::MemoryKeychain>());
    // The test holds on to the path source to report network states itself. Monitoring starts
    // before "satisfied" is delivered, and the wait that follows makes sure the manager has taken
    // it in before a request is sent.
    paths = std::make_shared<platform::net::ScriptedPathSource>();
    yumbora::NetworkManager::replaceShared(std::make_unique<yumbora::NetworkManager>(paths));
    yumbora::NetworkManager::shared().startMonitoring();
    paths->deliver(platform::net::PathStatus::satisfied);
    ASSERT_TRUE(runUntil([] { return yumbora::NetworkManager::shared().isSatisfied(); }));

    ServiceOptions o = options();
    // Clears the clock that options() supplies, so these tests do not run with the fixture's own
    // setting for it.
    o.clock = {};
    startService(o);
    // Can only be set once the service runs, because the base URL is asked of the running service.
    AppConstants::setServiceRoot(service->baseUrl());
    log = std::make_unique<platform::foundation::LogCapture>();
  }

  void TearDown() override {
    // Lets outstanding callbacks finish while the service root and the log capture are still in
    // place; the lines after this take both away.
    settle();
    AppConstants::setServiceRoot("");
    log.reset();
  }

  // Gives up after 20 seconds, so a lost answer fails the test instead of hanging it. Callers must
  // check the result.
  static bool runUntil(const std::function<bool()>& done) {
    return platform::foundation::RunLoop::main().runUntil(done, std::chrono::seconds(20));
  }
  // Drains work in both directions: the main loop first, then the session's delegate queue by way
  // of an empty synchronous task, then the main loop again for whatever the delegate queue posted
  // to it meanwhile.
  static void settle() {
    auto& loop = platform::foundation::RunLoop::main();
    loop.runUntilIdle();
    platform::net::URLSession::shared().delegateQueue().sync([] {});
    loop.runUntilIdle();
  }

  // Sends one request through the app's request routine and waits for it.
  template <class T>
  std::shared_ptr<Outcome<T>> send(const std::string& url, HTTPMethod method, Json parameters,
                                   std::vector<std::string> path = {}) {
    // Shared with the callback, which captures it by value. If the wait times out and send
    // returns, a late callback still writes to a living object.
    auto outcome = std::make_shared<Outcome<T>>();
    APIManager().requestBuilder<T>(parameters, std::nullopt, path, url, method, BodyType::formURLEncoded, false,
                                   [outcome](std::string message, std::optional<T> record, std::optional<Json> json) {
                                     std::lock_guard lock(outcome->mutex);
                                     outcome->message = std::move(message);
                                     outcome->record = std::move(record);
                                     outcome->json = std::move(json);
                                     ++outcome->calls;
                                     // Wakes the main loop, which waits for work of its own.
                                     platform::foundation::RunLoop::main().post([] {});
                                   });
    EXPECT_TRUE(runUntil([&] { return outcome->calls.load() > 0; })) << url;
    // Settling before the count is checked gives a second, unwanted callback the time to arrive.
    // Without it the check for exactly one call would pass too early.
    settle();
    EXPECT_EQ(outcome->calls.load(), 1) << url;
    // Records a failure but does not stop the test, so callers assert the record again before they
    // dereference it. The captured log is added to the message to show how the request went.
    EXPECT_TRUE(outcome->record) << url << ": " << outcome->message << "\n" << logText();
    return outcome;
  }

  std::string logText() const {
    std::string text;
    for (const auto& line : log->lines()) text += line + "\n";
    return text;
  }

  std::shared_ptr<platform::net::ScriptedPathSource> paths;
  std::unique_ptr<platform::foundation::LogCapture> log;
};

// Follows a diner from sign-in to reviews, taking each id from an earlier answer: the customer
// from the sign-in, the restaurant from the nearby list, the dish from the first category. A
// failed step therefore ends the test, as the later requests would have nothing to ask for.
TEST_F(AppTransportTest, SignsInBrowsesAndDecodesEveryAnswer) {
  auto user = send<yumbora::UserModel>(AppConstants::loginURL(), HTTPMethod::POST,
                                       Json{{"username", "diner@yumbora.test"},
                                            {"password", "demo-diner-1"},
                                            {"device_name", "iOS"},
                                            {"device_id", ""},
                                            {"role_id", 5}});
  ASSERT_TRUE(user->record);
  EXPECT_EQ(user->record->username, "diner@yumbora.test");
  ASSERT_TRUE(yumbora::SessionTokens::token()) << "tokens taken from the answer's header fields";
  ASSERT_TRUE(yumbora::SessionTokens::refreshToken());
  // Searches all that was logged since SetUp, including the sign-in request whose parameters held
  // the password.
  EXPECT_EQ(logText().find("demo-diner-1"), std::string::npos) << "the password stays out of the log";

  auto me = send<yumbora::UserModel>(AppConstants::userMeURL(), HTTPMethod::GET, Json{{"role_id", 5}});
  ASSERT_TRUE(me->record);
  EXPECT_EQ(me->record->id, user->record->id);
  auto customerId = user->record->id;

  auto nearby = send<yumbora::RestaurantListModel>(
      AppConstants::nearbyRestaurantsURL(), HTTPMethod::POST,
      Json{{"postcode", "YB1 2AB"}, {"latitude", 0}, {"longitude", 0}, {"customer_id", std::to_string(customerId)}});
  ASSERT_TRUE(nearby->record);
  ASSERT_GE(nearby->record->restaurants.size(), 6u);
  EXPECT_FALSE(nearby->record->cuisiness.empty());
  EXPECT_FALSE(nearby->record->bannerlists.empty());
  auto restaurantId = nearby->record->restaurants.front().id;

  auto restaurant =
      send<yumbora::RestaurantDetailModel>(AppConstants::apiBase() + "restaurants/", HTTPMethod::GET,
                                           Json{{"customer_id", customerId}}, {std::to_string(restaurantId)});
  ASSERT_TRUE(restaurant->record);
  EXPECT_EQ(restaurant->record->id, restaurantId);
  EXPECT_FALSE(restaurant->record->arrPayments.empty());
  EXPECT_FALSE(restaurant->record->pickTimeList.mondayFirstOpentime.empty());

  auto categories = send<std::vector<std::shared_ptr<yumbora::CategoryModels>>>(
      AppConstants::apiBase() + "categories/", HTTPMethod::GET,
      Json{{"prefilled", "1"}, {"nopaginate", "1"}, {"restaurant_id", restaurantId}});
  ASSERT_TRUE(categories->record);
  ASSERT_FALSE(categories->record->empty());
  ASSERT_FALSE(categories->record->front()->arrMenu.empty());
  auto itemId = categories->record->front()->arrMenu.front()->id;

  auto item = send<std::shared_ptr<yumbora::RestaurantMenuModel>>(AppConstants::apiBase() + "menu/", HTTPMethod::GET,
                                                                  Json::object(), {std::to_string(itemId)});
  // Two things can be missing here: the optional is empty if decoding failed, and the shared
  // pointer inside it may be null. Both are checked before the double dereference below.
  ASSERT_TRUE(item->record && *item->record);
  EXPECT_EQ((*item->record)->id, itemId);
  EXPECT_FALSE((*item->record)->arrVariant.empty());

  auto offers = send<yumbora::OfferAllModel>(AppConstants::offerAllURL(), HTTPMethod::GET,
                                             Json{{"nopaginate", "1"}, {"restaurant_id", restaurantId}});
  ASSERT_TRUE(offers->record);
  EXPECT_FALSE(offers->record->userVouchers.empty());

  auto reviews = send<std::vector<yumbora::ReviewModel>>(
      AppConstants::apiBase() + "reviews/", HTTPMethod::GET,
      Json{{"nopaginate", "1"}, {"restaurant_id", restaurantId}, {"status", "1"}});
  ASSERT_TRUE(reviews->record);
  EXPECT_FALSE(reviews->record->empty());
}

TEST_F(AppTransportTest, LaunchAnswersDecode) {
  // The result is dropped on purpose for these two requests: send itself already expects one
  // callback and a decoded record.
  send<yumbora::SiteSettingsModel>(AppConstants::apiBase() + "site-settings/", HTTPMethod::GET, Json::object());
  send<yumbora::ReferralSettingsModel>(AppConstants::apiBase() + "referrals/", HTTPMethod::GET,
                                       Json{{"nopaginate", "1"}});
  auto dietaries = send<std::vector<std::shared_ptr<yumbora::DietaryModel>>>(AppConstants::apiBase() + "dietaries/",
                                                                             HTTPMethod::GET, Json{{"nopaginate", 1}});
  ASSERT_TRUE(dietaries->record);
  EXPECT_FALSE(dietaries->record->empty());
  auto postcode = send<std::shared_ptr<yumbora::PostCodeModel>>(AppConstants::publicApiBase() + "postcodes/find/",
                                                                HTTPMethod::GET, Json::object(), {"YB12AB"});
  ASSERT_TRUE(postcode->record && *postcode->record);
  EXPECT_EQ((*postcode->record)->postCode, "YB1 2AB");
}

// Seals random text with the service's writer and opens it with the app's own routine, so the two
// sides cannot drift apart in where the filler sits. No request is sent; both are called directly.
TEST_F(AppTransportTest, ScrambledAnswersMatchTheAppsOwnUnscrambling) {
  // The fixed seed gives the same letters on every run, so a failure can be repeated.
  std::mt19937 engine(11);
  for (std::size_t length : {53u, 54u, 100u, 1000u}) {
    std::string plain;
    for (std::size_t i = 0; i < length; ++i) plain += static_cast<char>('a' + engine() % 26);
    auto body = AnswerWriter::sealed(plain);
    // The same rule as for real answers: only bodies of at least the minimum size carry filler.
    // Unscrambling a shorter one would cut into the sealed text itself.
    std::string text =
        body.size() >= AnswerScrambler::kScrambledMinimum ? APIManager::unscrambleAnswerText(body) : body;
    EXPECT_EQ(AnswerCipher::configured().decrypt(text), plain) << length;
  }
}

}  // namespace app_transport_tests
}  // namespace standin::testing
