// The rewards and referral pages against the stand-in.
#include "basket/wallet/ReferralHistoryView.h"
#include "basket/wallet/RewardsView.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/uikit/Pasteboard.h"
#include "tests/basket/wallet/WalletFixture.h"

namespace yumbora {
namespace rewards_view_test {

using testing::WalletTest;

struct RewardsScreen : WalletTest {
  // A failed ASSERT leaves only this helper, so the calling test carries on with the failure
  // recorded.
  void open() {
    show(platform::ui::AnyView(RewardsView{}));
    ASSERT_TRUE(waitFor([&] { return shows("RewardsView"); }));
  }
};

TEST_F(RewardsScreen, ThePointsTheServiceSendsAndTheLineTheyGive) {
  signIn();
  open();
  EXPECT_TRUE(waitFor([&] { return showsText("Earn 380 more points to get 10% your next order."); }))
      << "500 points for a reward, 120 earned";
  EXPECT_TRUE(showsText("120.0"));
  EXPECT_TRUE(showsText("See Referral History"));

  // signIn has stored the diner, so there is a value to copy here. Only the points change: 500
  // leaves 0 of the 500 to earn, which is the exact edge where the line turns from counting down
  // to offering the reward.
  auto user = *StoredValues::userData();
  user.totalEarnPoint = 500;
  StoredValues::setUserData(user);
  show(platform::ui::AnyView(RewardsView{}).id(2));
  EXPECT_TRUE(waitFor([&] { return showsText("Get 10% off on loyalty points redemption"); })) << "reached counts";
}

TEST_F(RewardsScreen, TheCodeIsCopiedAndSharedAndTheLinksOpenTheirPages) {
  auto user = signIn();
  open();
  ASSERT_TRUE(tapIdentifier("rewards.copy"));
  EXPECT_EQ(platform::ui::uikit::Pasteboard::general().string(), user.referralCode);

  auto& opener = platform::services::ExternalOpener::shared();
  // The opener is shared, so links opened earlier would still be listed and spoil the count of one
  // below.
  opener.forgetOpened();
  ASSERT_TRUE(tapIdentifier("rewards.shareMessaging"));
  ASSERT_EQ(opener.opened().size(), 1u);
  // rfind with position 0 matches only at the start, which makes this a prefix test. The text is
  // percent-encoded, with %20 for a space and %0A for the line break, and what follows the scheme
  // of the iOS link is not compared.
  EXPECT_EQ(opener.opened().front().rfind(RewardsLinks::messagingShareBase() +
                                              "?text=Signup%20with%20my%20referral%20code%20" + user.referralCode +
                                              "%20on%20the%20Yumbora%20App.%0AiOS:%20https://",
                                          0),
            0u)
      << opener.opened().front();

  // Cleared once for both links: the history tap makes the path one page long, and the tap on how
  // it works adds the second on top.
  coordinator->path = {};
  ASSERT_TRUE(tapShown("rewards.history"));
  ASSERT_EQ(coordinator->path->size(), 1u);
  EXPECT_EQ(coordinator->path->back().kind(), PageCase::referalhistory);
  ASSERT_TRUE(tapShown("rewards.howItWorks"));
  ASSERT_EQ(coordinator->path->size(), 2u);
  EXPECT_EQ(coordinator->path->back().kind(), PageCase::webkitview);
}

TEST_F(RewardsScreen, TheReferralHistoryListsThePendingReferrals) {
  signIn();
  show(platform::ui::AnyView(ReferralHistoryView{}));
  ASSERT_TRUE(waitFor([&] { return countWithPrefix("referral.") >= 3u; }));
  EXPECT_TRUE(showsText("Priya Raman"));
  EXPECT_TRUE(showsText("priya.r@example.test"));
  EXPECT_TRUE(showsText("12/11/2026")) << "the service's day";
  EXPECT_FALSE(showsText("Received")) << "nothing received for a pending referral";
  EXPECT_TRUE(shows("referral.status.other"));
  EXPECT_FALSE(shows("referral.status.accepted"));

  // This scripted answer takes the place of the pending list. It has one accepted referral that
  // covers three edge cases: an amount of 12.6 that rounds to £13, an empty last name that leaves
  // a space after "Ana", and a date without a time.
  service->testScript().set("referrals/referral-pending",
                            {.status = 200, .body = R"([{"id":9,"first_name":"Ana","last_name":"","status":"ACCEPTED",
                                          "receive_amount":12.6,"username":"ana@example.test","created":"2024-05-01"}])"});
  // Shown under a new id so that the page loads again and meets the scripted answer.
  show(platform::ui::AnyView(ReferralHistoryView{}).id(2));
  ASSERT_TRUE(waitFor([&] { return showsText("Received"); }));
  EXPECT_TRUE(showsText("£13"));
  EXPECT_TRUE(showsText("Ana "));
  EXPECT_TRUE(showsText("01/05/2024"));
  EXPECT_TRUE(shows("referral.status.accepted"));
}

TEST_F(RewardsScreen, WithoutReferralsTheEmptyTextShows) {
  // The last argument signs a new diner up instead of logging one in, so the account starts
  // without referrals.
  signIn("referral.empty@yumbora.test", "other-diner-1", true);
  show(platform::ui::AnyView(ReferralHistoryView{}));
  EXPECT_TRUE(waitFor([&] { return showsText("There doesn't seem to be any referrals in your referral history."); }));
  // The prefix covers both the accepted and the other status, so no referral row of either kind
  // may remain beside the empty text.
  EXPECT_EQ(countWithPrefix("referral.status"), 0u);
}

}  // namespace rewards_view_test
}  // namespace yumbora
