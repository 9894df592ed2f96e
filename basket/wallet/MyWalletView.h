#pragma once

#include <cstdint>
#include <string>

#include "account/ProfileViewModels.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/state/StateObject.h"
#include "platform/ui/views/GeometryReader.h"

namespace yumbora {

// The "My Wallet" screen: the saved cards as a carousel of card faces moved by swiping, the default card and the
// default payment method (kept on the device only), adding a card, and editing or deleting the card in front.
struct MyWalletView : platform::ui::View<MyWalletView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::State<bool> isAddCard{false};
  // "Card" or "Apple Pay", as chosen during this visit.
  platform::ui::State<std::string> selectPaymentMethod{std::string()};
  platform::ui::StateObject<ProfileViewModels> profileVM{[] { return std::make_shared<ProfileViewModels>(); }};
  platform::ui::State<int> currentIndex{0};
  platform::ui::State<bool> isEditCard{false};
  platform::ui::State<std::string> popupIcon{std::string("ic_delete")};
  platform::ui::State<bool> presentPopupView{false};
  // The card whose deletion was asked for, until the list shows the outcome.
  platform::ui::State<std::int64_t> deletingCardId{0};

  platform::ui::AnyView body() const;

  // Actions, also run by tests.
  void makeDefaultCard(int index) const;
  void setDefaultPaymentMethod(const std::string& method) const;
  void deleteCurrentCard() const;
  void carouselDragEnded(double translation, double width) const;
  // Keeps the index inside the list and forgets a deleted default card, after every change of the list.
  void cardsChanged() const;

private:
  platform::ui::AnyView cardsBlock(const platform::ui::GeometryProxy& geometry) const;
  platform::ui::AnyView emptyBlock() const;
  platform::ui::AnyView defaultMethodBlock() const;
  platform::ui::AnyView addCardRow() const;
  int shownIndex() const;
};

}  // namespace yumbora
