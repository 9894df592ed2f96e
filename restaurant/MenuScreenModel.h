#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/state/ObservableObject.h"
#include "platform/ui/state/Signal.h"
#include "restaurant/ExploreMenuViewModel.h"
#include "restaurant/MenuBasketRoad.h"

namespace yumbora {

// What the menu screen keeps for its life: its menu view model, the basket road of its rows, delivery or
// collection, and whether the loads have started. It announces whenever the menu view model or the basket
// does, so the screen redraws on either.
class MenuScreenModel : public platform::ui::ObservableObject {
public:
  explicit MenuScreenModel(std::int64_t restaurantId);

  const std::shared_ptr<ExploreMenuViewModel>& menu() const { return menu_; }
  MenuBasketRoad& road() { return road_; }
  std::int64_t restaurantId() const { return restaurantId_; }

  platform::ui::Published<bool> isDeliverySelected{this, true};

  // The first appearance starts the loads; later ones mark the menu from the basket again.
  void appeared();
  // After a failed load: the loads again, on a fresh menu view model.
  void reload();
  // The heart: false (and nothing sent) when no diner is signed in, so the screen offers sign-in. Otherwise
  // the restaurant is marked at once and the service told; a refusal puts the mark back and says why.
  bool toggleFavourite();
  // The delivery and collection toggle: refused (with its alert) when the restaurant does not offer it.
  void chooseDelivery(bool delivery);

private:
  void restaurantAnswered();
  void attach(std::shared_ptr<ExploreMenuViewModel> menu);

  std::int64_t restaurantId_;
  std::shared_ptr<ExploreMenuViewModel> menu_;
  MenuBasketRoad road_;
  bool started_ = false;
  bool restaurantEvaluated_ = false;
  platform::ui::Subscription menuChanges_;
  platform::ui::Subscription basketChanges_;
  platform::ui::Subscription restaurantChanges_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace yumbora
