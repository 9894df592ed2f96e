#pragma once

#include "account/ProfileViewModels.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/state/StateObject.h"

namespace yumbora {

// The wallet credit screen: the balance of the stored user, "Add Credits" (the add-credit sheet) and the diner's
// wallet transactions, reloaded each time the screen comes into view.
struct CreditView : platform::ui::View<CreditView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::StateObject<ProfileViewModels> profileVM{[] { return std::make_shared<ProfileViewModels>(); }};
  platform::ui::State<bool> isAddCrediBtn{false};

  platform::ui::AnyView body() const;
  void onAppearAction() const;

private:
  platform::ui::AnyView balanceCard() const;
  platform::ui::AnyView historySection() const;
};

// One wallet transaction of the credit history.
platform::ui::AnyView creditHistoryRow(const WalletModel& entry);

}  // namespace yumbora
