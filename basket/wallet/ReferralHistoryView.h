#pragma once

#include "account/ProfileViewModels.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/StateObject.h"

namespace yumbora {

// The people the diner referred: name, user name, status, the reward received and the date, loaded each time
// the screen comes into view.
struct ReferralHistoryView : platform::ui::View<ReferralHistoryView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::StateObject<ProfileViewModels> profileVM{[] { return std::make_shared<ProfileViewModels>(); }};

  platform::ui::AnyView body() const;
};

// One referral of the history.
platform::ui::AnyView referralHistoryRow(const RefferralModel& referral);

}  // namespace yumbora
