#pragma once

#include <string>

#include "account/ProfileViewModels.h"
#include "app/Coordinator.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/state/StateObject.h"

namespace yumbora {

// Where the rewards screen's links and shares go.
struct RewardsLinks {
  static std::string appStoreLink();
  static std::string playStoreLink();
  // The messaging app's share link, to which "?text=" and the shared text are added.
  static std::string messagingShareBase();
  static std::string webSite();
  static std::string webSiteHost();
  static std::string inviteFriendsPage();
};

// The diner's loyalty points and referrals: the points against a bar of 100 with the line the service's rewards
// answer gives, the referral code to copy and share, the referral history and the pages about referrals.
struct RewardsView : platform::ui::View<RewardsView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::State<bool> isPresentShareSheet{false};
  platform::ui::StateObject<ProfileViewModels> profileVM{[] { return std::make_shared<ProfileViewModels>(); }};

  platform::ui::AnyView body() const;

  // Actions, also run by tests.
  void fetchRewards() const;
  void copyReferralCode() const;
  void shareWithMessagingApp() const;
  void openReferralHistory() const;
  void openReferralsPage() const;
  void openWebSite() const;
  static std::string referralShareText();

private:
  platform::ui::AnyView pointsBlock() const;
  platform::ui::AnyView referralCard() const;
  platform::ui::AnyView links() const;
  platform::ui::AnyView loyaltyCard() const;
};

}  // namespace yumbora
