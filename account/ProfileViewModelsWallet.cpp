// Wallet history, referrals and the loyalty sentence.
#include "account/ProfileViewModelsRequests.h"
#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/foundation/Format.h"

namespace yumbora {

using platform::foundation::Json;

// A successful answer replaces the whole list, including entries recordWalletCredit put in front.
// A failed one leaves the old list in place and shows the message.
void ProfileViewModels::fetchWalletHistory() {
  inProgress = true;
  send<std::vector<std::shared_ptr<WalletModel>>>(
      AppConstants::apiBase() + "wallet-history/", HTTPMethod::GET,
      Json{{"nopaginate", "1"}, {"customer_id", storedCustomerId()}}, {},
      [](ProfileViewModels& self, Reply<std::vector<std::shared_ptr<WalletModel>>> reply) {
        if (reply.record)
          self.arrHistory = std::move(*reply.record);
        else
          self.showFailure(reply.message);
        self.inProgress = false;
      });
}

// Works like fetchWalletHistory, but sends no customer id among its parameters.
void ProfileViewModels::fetchReferrals() {
  inProgress = true;
  send<std::vector<std::shared_ptr<RefferralModel>>>(
      AppConstants::apiBase() + "referrals/referral-pending", HTTPMethod::GET, Json{{"nopaginate", "1"}}, {},
      [](ProfileViewModels& self, Reply<std::vector<std::shared_ptr<RefferralModel>>> reply) {
        if (reply.record)
          self.arrRefferal = std::move(*reply.record);
        else
          self.showFailure(reply.message);
        self.inProgress = false;
      });
}

// Builds the loyalty sentence from the service's goal and the points in the stored user record.
// With a goal of 500, a 10 percent reward and 320 points, it says 180 more points are needed; at
// 500 points or above it switches to the redemption sentence.
void ProfileViewModels::onRewardsResponse(const std::string& message, const std::optional<RewardsModel>& record) {
  inProgress = false;
  if (!record) {
    // The rewards screen shows no alert for this.
    errorMessage = failureText(message);
    return;
  }
  const double total = record->rewardtotalpoint;
  const double percentage = record->reward_percentage;
  // The diner's points are the earned points the service sends with the user record; the earn line counts
  // the points still missing.
  auto user = StoredValues::userData();
  const double points = user ? static_cast<double>(user->totalEarnPoint) : 0.0;
  // Reaching the goal exactly counts as reached. Without a stored user the points are 0, so any
  // goal above 0 gives the earn sentence.
  const bool earn = user ? points < total : total > 0;
  // The percent sign is passed as an argument for %@, so it is not read as the start of a format
  // specifier.
  lblPointsDesc = earn ? platform::foundation::format("Earn %.0f more points to get %.0f%@ your next order.",
                                                      total - points, percentage, "%")
                       : platform::foundation::format("Get %.0f%@ off on loyalty points redemption", percentage, "%");
}

}  // namespace yumbora
