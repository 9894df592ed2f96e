#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/WeakReference.h"
#include "platform/ui/state/ObservableObject.h"
#include "platform/ui/state/Signal.h"
#include "restaurant/ExploreMenuViewModel.h"
#include "restaurant/MenuBasketRoad.h"

namespace yumbora {

// How the menu page was opened.
struct MenuOpening {
  std::int64_t restaurantId = 0;
  std::string distance;
  double deliveryCharges = 0;
  // Opened from the basket or a reorder: the basket bar goes back instead of opening the basket.
  bool isFromLoadMore = false;
};

// What the menu screen keeps for its life: its menu view model, the basket road of its rows, delivery or
// collection, and whether the loads have started. It announces whenever the menu view model or the basket
// does, so the screen redraws on either; a change of the basket made anywhere (the basket screen, the search,
// a sheet) marks the menu's items again first, so every row shows what the basket holds.
class MenuScreenModel : public platform::ui::ObservableObject {
public:
  explicit MenuScreenModel(std::int64_t restaurantId) : MenuScreenModel(MenuOpening{.restaurantId = restaurantId}) {}
  explicit MenuScreenModel(MenuOpening opening);

  const std::shared_ptr<ExploreMenuViewModel>& menu() const { return menu_; }
  MenuBasketRoad& road() { return road_; }
  std::int64_t restaurantId() const { return opening_.restaurantId; }
  const MenuOpening& opening() const { return opening_; }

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
  // The basket bar: true when the screen should close (opened from the basket or a reorder). Otherwise the
  // basket takes this restaurant and the menu's suggestions, and the screen pushes the basket page.
  bool basketBarTapped();

private:
  void restaurantAnswered();
  void attach(std::shared_ptr<ExploreMenuViewModel> menu);
  void basketWillChange();

  MenuOpening opening_;
  std::shared_ptr<ExploreMenuViewModel> menu_;
  MenuBasketRoad road_;
  bool started_ = false;
  bool restaurantEvaluated_ = false;
  bool remarkPending_ = false;
  platform::ui::Subscription menuChanges_;
  platform::ui::Subscription basketChanges_;
  platform::ui::Subscription restaurantChanges_;
  // Last, so the references it hands out go null before anything else of this object is torn down.
  platform::foundation::WeakAnchor<MenuScreenModel> anchor_{this};
};

}  // namespace yumbora
