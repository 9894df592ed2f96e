// A whole session through the app's transport, with the console captured: sign
// in against the stand-in service, refresh the profile, pay through a payment
// answer, and change the password. No secret may reach the log.
#include <gtest/gtest.h>

#include "platform/foundation/VerboseLogging.h"

#include "models/AccountRecords.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/SessionTokens.h"
#include "service/Service.h"
#include "tests/network/CompletionRecorder.h"
#include "tests/network/TestRecord.h"

namespace yumbora::testing {
namespace session_log_secrecy_tests {

// Sends real requests through APIManager and gathers in secrets_ each value that the captured log
// is searched for at the end.
class SessionLogSecrecyTest : public NetworkTest {
protected:
  void TearDown() override {
    // The service root is static and would outlast the test, so it is reset here before the base
    // fixture is torn down.
    AppConstants::setServiceRoot("");
    NetworkTest::TearDown();
  }

  template <class T>
  std::shared_ptr<TypedResult<T>> send(const Json& parameters, const std::string& url, HTTPMethod method,
                                       const std::vector<std::string>& components = {}) {
    auto result = makeTypedResult<T>();
    APIManager().requestBuilder<T>(parameters, std::nullopt, components, url, method, BodyType::formURLEncoded, false,
                                   result->completion(result));
    // The completion arrives later, so the test runs on until it has been called; the record and
    // message can be read only after that.
    EXPECT_TRUE(runUntil([&] { return result->calls > 0; }));
    settle();
    return result;
  }

  void remember(const std::optional<std::string>& secret) {
    // An empty string is found at position 0 of any line, so storing one would make the final
    // search fail on every line.
    if (secret && !secret->empty()) secrets_.push_back(*secret);
  }

  std::vector<std::string> secrets_;
};

TEST_F(SessionLogSecrecyTest, SignInAndPayLeaveNoSecretInTheLog) {
  // Bodies are logged only when logging is verbose, and then without their secrets.
  struct VerboseLog {
    // The destructor turns logging back even when an ASSERT leaves the test early. Being declared
    // before the service, this object is destroyed after it, so logging stays verbose while the
    // service shuts down.
    VerboseLog() { platform::foundation::setVerboseLogging(true); }
    ~VerboseLog() { platform::foundation::setVerboseLogging(false); }
  } verbose;
  standin::ServiceOptions options;
  options.dataDir = directory_ / "service";
  options.passwordIterations = 1000;  // the production work factor makes each hash slow under ASan
  standin::Service service(options);
  service.start();
  AppConstants::setServiceRoot(service.baseUrl());

  const std::string password = "demo-diner-1";
  // These seven are known beforehand and must match the values sent or answered below. The tokens
  // are made by the service and join the list once they arrive.
  secrets_ = {password,  "push-registration-7781", "tok_card_5521", "cus_9912",
              "pi_3301", "pi_3301_secret_8842",    "NewPass-4417"};

  auto signIn = send<UserModel>(Json{{"username", "diner@yumbora.test"},
                                     {"password", password},
                                     {"device_token", "push-registration-7781"},
                                     {"role_id", 2}},
                                AppConstants::loginURL(), HTTPMethod::POST);
  ASSERT_TRUE(signIn->record) << signIn->message;
  remember(SessionTokens::token());
  remember(SessionTokens::refreshToken());
  // Seven fixed secrets and two tokens make nine. remember() skips a missing token silently, and
  // the search would then pass without having looked for it.
  ASSERT_GE(secrets_.size(), 9u) << "the sign-in answer carries both tokens";

  auto me = send<UserModel>(Json::object(), AppConstants::userMeURL(), HTTPMethod::GET);
  EXPECT_TRUE(me->record) << me->message;
  // The profile answer may have replaced the tokens, so they are read again. If they are
  // unchanged, the duplicates merely repeat a search.
  remember(SessionTokens::token());
  remember(SessionTokens::refreshToken());

  // The payment intent, as the service answers it.
  LoopbackServer payments;
  // Puts secrets in both places an answer can carry them: fields of the body and the x-token
  // header.
  payments.respondWith(okAnswer(Json{{"message", "Payment intent created"},
                                     {"data",
                                      {{"payment_intent_id", "pi_3301"},
                                       {"client_secret", "pi_3301_secret_8842"},
                                       {"stripe_customer_id", "cus_9912"}}}},
                                {{"x-token", "rotated-after-payment-6612"}}));
  // Added by hand, so that the search covers it whether or not the app took up the new token.
  secrets_.push_back("rotated-after-payment-6612");
  auto intent = send<TestItem>(
      Json{
          {"order_id", 41}, {"amount", 23.5}, {"stripe_token_id", "tok_card_5521"}, {"stripe_customer_id", "cus_9912"}},
      payments.url("/V2/public/quillmere/cards/payment-intent/"), HTTPMethod::POST);
  EXPECT_TRUE(intent->json);

  send<UserModel>(Json{{"current_password", password}, {"password", "NewPass-4417"}, {"otp", "448812"}},
                  AppConstants::apiBase() + "users/", HTTPMethod::POST, {"1", "change-password"});
  // Adding this after the request is early enough, because the log is searched only once all the
  // requests are done.
  secrets_.push_back("448812");

  const auto lines = log_->lines();
  // An empty log would hold no secrets either. The address from a request and the message from an
  // answer show that bodies were logged in both directions.
  EXPECT_TRUE(log_->contains("diner@yumbora.test"));
  EXPECT_TRUE(log_->contains("Payment intent created"));
  for (const auto& line : lines) {
    // The search is for substrings, so "pi_3301" also catches a line holding
    // "pi_3301_secret_8842".
    for (const auto& secret : secrets_) EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in: " << line;
  }
}

}  // namespace session_log_secrecy_tests
}  // namespace yumbora::testing
