// Wallet history, referrals and the loyalty sentence.
#include "tests/account/ProfileViewModelsFixture.h"

namespace yumbora {
namespace profile_view_models_wallet_test {

using testing::ProfileViewModelsTest;

// Runs through three states in turn: the seeded diner's lists, a failing service, and a new diner
// who has nothing yet.
TEST_F(ProfileViewModelsTest, WalletHistoryAndPendingReferralsLoadForTheDiner) {
  signInDemoDiner();
  vm->fetchWalletHistory();
  // Set by the call itself: the main loop has not run since, so no answer can have been handled.
  EXPECT_TRUE(*vm->inProgress);
  ASSERT_TRUE(waitForAnswer());
  ASSERT_EQ(vm->arrHistory->size(), 4u);
  EXPECT_EQ(vm->arrHistory->front()->created, "2026-11-08 20:12:54") << "newest first";
  // Credits count up and the other entries count down, so the list is checked against the same 15
  // that the top-up tests read as the starting balance.
  double balance = 0;
  for (const auto& entry : *vm->arrHistory)
    balance += entry->transactionType == "Credited" ? entry->amount : -entry->amount;
  EXPECT_DOUBLE_EQ(balance, 15.0) << "the history adds up to the seeded balance";

  vm->fetchReferrals();
  ASSERT_TRUE(waitForAnswer());
  ASSERT_EQ(vm->arrRefferal->size(), 3u);
  for (const auto& referral : *vm->arrRefferal) EXPECT_EQ(referral->status, "Pending");

  // A failed fetch must leave the four loaded entries in place and pass on the service's message.
  scriptNext("wallet-history/", 500, R"({"message":"The wallet is resting."})");
  vm->fetchWalletHistory();
  ASSERT_TRUE(waitForAnswer());
  EXPECT_EQ(vm->arrHistory->size(), 4u);
  EXPECT_EQ(*vm->errorMessage, "The wallet is resting.");

  signUpOtherDiner();
  // A new view model, so that the demo diner's entries cannot linger in the lists that are
  // expected to be empty.
  auto own = std::make_shared<ProfileViewModels>();
  vm = own;
  vm->fetchWalletHistory();
  ASSERT_TRUE(waitForAnswer());
  EXPECT_TRUE(vm->arrHistory->empty());
  vm->fetchReferrals();
  ASSERT_TRUE(waitForAnswer());
  EXPECT_TRUE(vm->arrRefferal->empty());
}

// The missing points are the total less the points earned, with no stored user counting as 0: 500
// - 120 leaves 380. At zero or below the sentence turns to redeeming. Fractions are cut off, not
// rounded, so 150.5 reads 150 and 12.5 reads 12.
TEST_F(ProfileViewModelsTest, TheLoyaltySentenceEarnsOrRedeems) {
  struct Case {
    const char* name;
    bool storedUser;
    std::int64_t earnedPoints;
    double totalPoints;
    double percentage;
    const char* sentence;
  } cases[] = {
      {"no user, points to earn", false, 0, 500, 10, "Earn 500 more points to get 10% your next order."},
      {"no user, nothing to earn", false, 0, 0, 10, "Get 10% off on loyalty points redemption"},
      {"no user, negative total", false, 0, -5, 12.5, "Get 12% off on loyalty points redemption"},
      {"user below the total", true, 0, 150.5, 15, "Earn 150 more points to get 15% your next order."},
      {"earned points count towards the total", true, 120, 500, 10, "Earn 380 more points to get 10% your next order."},
      {"earned points reach the total", true, 500, 500, 10, "Get 10% off on loyalty points redemption"},
      {"user at the total", true, 0, 0, 5, "Get 5% off on loyalty points redemption"},
  };
  for (const auto& c : cases) {
    // The stored user outlives a case, so it is written or cleared each time.
    if (c.storedUser)
      StoredValues::setUserData(UserModel{.totalEarnPoint = c.earnedPoints});
    else
      StoredValues::setUserData(std::nullopt);
    // Raised by hand because the handler is called without a request, and it has to be seen
    // lowering the flag.
    vm->inProgress = true;
    vm->onRewardsResponse("", RewardsModel{1, c.totalPoints, c.percentage});
    EXPECT_EQ(*vm->lblPointsDesc, c.sentence) << c.name;
    EXPECT_FALSE(*vm->inProgress) << c.name;
  }
  // No record means the request failed. The sentence of the last case, 5%, stays, and the message
  // is kept without raising the alert.
  vm->onRewardsResponse("Rewards are resting.", std::nullopt);
  EXPECT_EQ(*vm->lblPointsDesc, "Get 5% off on loyalty points redemption") << "a failure keeps the sentence";
  EXPECT_FALSE(*vm->showError) << "and shows no alert";
  EXPECT_EQ(*vm->errorMessage, "Rewards are resting.");
}

// The same handler, now fed with the service's own answer, which ties the table above to the real
// record.
TEST_F(ProfileViewModelsTest, TheRewardsAnswerOfTheServiceGivesTheSentence) {
  signInDemoDiner();
  struct Outcome {
    bool done = false;
    std::string message;
    std::optional<RewardsModel> record;
  };
  auto outcome = std::make_shared<Outcome>();
  APIManager().requestBuilder<RewardsModel>(
      Json::object(), std::nullopt, {}, AppConstants::apiBase() + "rewards/", HTTPMethod::GET, BodyType::formURLEncoded,
      false, [outcome](std::string message, std::optional<RewardsModel> record, std::optional<Json>) {
        // Message and record are copied into the posted task, since the callback's own parameters
        // are gone by the time the loop runs it.
        platform::foundation::RunLoop::main().post([outcome, message, record] {
          outcome->message = message;
          outcome->record = record;
          outcome->done = true;
        });
      });
  ASSERT_TRUE(runUntil([&] { return outcome->done; }));
  vm->onRewardsResponse(outcome->message, outcome->record);
  EXPECT_EQ(*vm->lblPointsDesc, "Earn 380 more points to get 10% your next order.") << "the demo diner has 120 points";
}

}  // namespace profile_view_models_wallet_test
}  // namespace yumbora
